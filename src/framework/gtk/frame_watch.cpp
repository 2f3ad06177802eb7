/*
 * Runs a callback whenever the window manager's frame around a toplevel X window is moved or
 * resized. A GDK filter added for all windows sees each X event before GDK handles it. A
 * ReparentNotify for the toplevel's own window moves the watch to its new parent through follow,
 * and a ConfigureNotify on that parent runs the callback. The widget must already be realized,
 * since its X window id is read in the constructor.
 */
#include "framework/gtk/frame_watch.hpp"

#include <gdk/gdkx.h>

#include <X11/Xlib.h>

#include <utility>

namespace framework::gtk {

FrameWatch::FrameWatch(GtkWidget* toplevel, std::function<void()> configured)
    : display_(gtk_widget_get_display(toplevel)),
      own_(GDK_WINDOW_XID(gtk_widget_get_window(toplevel))),
      configured_(std::move(configured)) {
    gdk_window_add_filter(nullptr, &FrameWatch::filter, this);
}

FrameWatch::~FrameWatch() {
    gdk_window_remove_filter(nullptr, &FrameWatch::filter, this);
    // Passing None clears the event selection on the current frame and chooses no new one.
    follow(None);
}

// The frame is the window manager's: it may be gone already, so errors about it are ignored.
void FrameWatch::follow(XId parent) {
    Display* xdisplay = GDK_DISPLAY_XDISPLAY(display_);
    gdk_x11_display_error_trap_push(display_);
    if (frame_ != None) XSelectInput(xdisplay, frame_, NoEventMask);
    frame_ = parent == DefaultRootWindow(xdisplay) ? None : parent;
    if (frame_ != None) XSelectInput(xdisplay, frame_, StructureNotifyMask);
    gdk_x11_display_error_trap_pop_ignored(display_);
}

GdkFilterReturn FrameWatch::filter(GdkXEvent* xevent, GdkEvent*, gpointer data) {
    auto& watch = *static_cast<FrameWatch*>(data);
    const auto& event = *static_cast<XEvent*>(xevent);
    if (event.type == ReparentNotify && event.xreparent.window == watch.own_)
        watch.follow(event.xreparent.parent);
    else if (event.type == ConfigureNotify && watch.frame_ != None && event.xconfigure.window == watch.frame_)
        watch.configured_();
    return GDK_FILTER_CONTINUE;
}

}  // namespace framework::gtk

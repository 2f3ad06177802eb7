#pragma once

// Follows the window manager's frame round a toplevel window. ICCCM asks a window manager that
// moves a frame to tell the client with a synthetic ConfigureNotify; weston's (the X window manager
// of a Wayland session run on weston) does not, neither when it first places a window nor when it
// ends a move drag, so GTK's configure-event never comes and the window's place would stay stale.

#include <gtk/gtk.h>

#include <functional>

namespace framework::gtk {

class FrameWatch {
public:
    // `configured` runs on the main thread each time the frame round the realized `toplevel`
    // is moved or resized.
    FrameWatch(GtkWidget* toplevel, std::function<void()> configured);
    ~FrameWatch();
    FrameWatch(const FrameWatch&) = delete;
    FrameWatch& operator=(const FrameWatch&) = delete;

private:
    static GdkFilterReturn filter(GdkXEvent* xevent, GdkEvent*, gpointer data);
    // X window ids (Xlib's Window), kept out of this header with Xlib's macros.
    using XId = unsigned long;
    void follow(XId parent);

    GdkDisplay* display_;
    XId own_;
    XId frame_ = 0;  // none while the window is the root's child
    std::function<void()> configured_;
};

}  // namespace framework::gtk

/*
 * Builds each application window as a GtkWindow holding one web view, and carries out the Window
 * interface on it. Changes and most queries run on the main loop through act, act_result and
 * query, which fail once the "destroy" handler has cleared widget. Some reads from other threads
 * go instead to a mutex-guarded Snapshot that GTK's signals keep current. The same signals feed
 * the builder's window event handlers (moves, close requests, monitor changes). They also record
 * the last mouse press, which start_dragging later uses to move the window from where that press
 * began.
 */
#include "framework/gtk/window.hpp"

#include "framework/gtk/app.hpp"
#include "framework/gtk/main_thread.hpp"
#include "framework/gtk/view.hpp"

namespace framework::gtk {
namespace {

// The error the window's methods give once the GtkWindow is gone, whether they ask GTK or read the
// snapshot.
Result<void> destroyed() { return fail("the window was destroyed"); }

// Turns a GdkMonitor's logical geometry into physical pixels by its integer scale: a monitor at
// 1920,0 of 1280x720 with scale 2 becomes position 3840,0 and size 2560x1440. A null monitor gives
// none.
std::optional<Monitor> monitor_of(GdkMonitor* monitor) {
    if (!monitor) return std::nullopt;
    GdkRectangle g;
    gdk_monitor_get_geometry(monitor, &g);
    const int scale = gdk_monitor_get_scale_factor(monitor);
    return Monitor{{g.x * scale, g.y * scale},
                   {static_cast<std::uint32_t>(g.width * scale), static_cast<std::uint32_t>(g.height * scale)},
                   double(scale)};
}

// Each handler the builder registered gets the same event in turn and may change it; the close
// request reads its refused flag back after all have run.
void deliver(GtkWin& w, WindowEvent& event) {
    for (auto& handler : w.gtk_app().builder_.window_event_handlers) handler(w, event);
}

// Where the window is now, for the snapshot and, when it changed, the window's handlers.
void note_position(GtkWin& w) {
    // Called from configure events and from the frame watch, so the same position can come many
    // times: the snapshot takes every one, while handlers get a Moved only when it differs from
    // the last.
    const PhysicalPosition now = GtkWin::position_of(GTK_WINDOW(w.widget));
    w.update_snapshot([&](GtkWin::Snapshot& s) { s.position = now; });
    if (w.last_position == now) return;
    w.last_position = now;
    WindowEvent event = Moved{now};
    deliver(w, event);
}

// Only a single press is recorded: double and triple clicks would otherwise replace the press a
// drag starts from. The window's logical position is taken at the same moment, and FALSE passes
// the press on to the page.
gboolean note_press(GtkWidget*, GdkEventButton* e, gpointer data) {
    if (e->type != GDK_BUTTON_PRESS) return FALSE;
    auto& w = *static_cast<GtkWin*>(data);
    int x = 0, y = 0;
    gtk_window_get_position(GTK_WINDOW(w.widget), &x, &y);
    // A new press starts with no release and unanswered, so an earlier drag's state never carries
    // over.
    w.press = GtkWin::Press{e->button, e->time, int(e->x_root), int(e->y_root), x, y, std::nullopt, false};
    return FALSE;
}

// Only the release of the recorded press's button counts; a release with no recorded press is
// ignored, and the event still reaches the page.
gboolean note_release(GtkWidget*, GdkEventButton* e, gpointer data) {
    auto& press = static_cast<GtkWin*>(data)->press;
    if (press && e->button == press->button) press->released = std::pair{int(e->x_root), int(e->y_root)};
    return FALSE;
}

}  // namespace

App& GtkWin::app() { return app_; }

// The widget check runs inside the main-loop call, where "destroy" clears widget, since the window
// may be destroyed between the call and its turn on the loop.
template <class F>
Result<void> GtkWin::act(F change) {
    return on_main([this, change]() -> Result<void> {
        if (!widget) return destroyed();
        change(GTK_WINDOW(widget));
        return {};
    });
}

// Like act, but the change reports its own failure, as center does when the window is on no
// monitor.
template <class F>
Result<void> GtkWin::act_result(F change) {
    return on_main([this, change]() -> Result<void> {
        if (!widget) return destroyed();
        return change(GTK_WINDOW(widget));
    });
}

// Like act, but returns the value the main loop reads from GTK, or the destroyed error as a Result
// of T.
template <class T, class F>
Result<T> GtkWin::query(F ask) {
    return on_main([this, ask]() -> Result<T> {
        if (!widget) return std::unexpected(destroyed().error());
        return ask(GTK_WINDOW(widget));
    });
}

// Takes snapshot_mutex_ only, never the main loop, so any thread can call it; once alive is
// cleared it gives the destroyed error, not the last state seen.
template <class F>
auto GtkWin::read_snapshot(F read) -> Result<decltype(read(std::declval<const Snapshot&>()))> {
    std::lock_guard lock(snapshot_mutex_);
    if (!snapshot_.alive) return std::unexpected(destroyed().error());
    return read(snapshot_);
}

Result<void> GtkWin::show() {
    return act([](GtkWindow* w) { gtk_widget_show(GTK_WIDGET(w)); });
}

Result<void> GtkWin::hide() {
    return act([](GtkWindow* w) { gtk_widget_hide(GTK_WIDGET(w)); });
}

// gtk_window_present would also show a hidden window, so only a visible window is raised and
// focused.
Result<void> GtkWin::set_focus() {
    return act([](GtkWindow* w) {
        if (gtk_widget_get_visible(GTK_WIDGET(w))) gtk_window_present(w);
    });
}

// Realizing first gives the window a GdkWindow whose monitor can be found. It centres the logical
// size in the monitor's work area: an 800x600 window on a work area at 0,32 of 1920x1048 goes to
// 560,256.
Result<void> GtkWin::center() {
    return act_result([](GtkWindow* w) -> Result<void> {
        gtk_widget_realize(GTK_WIDGET(w));
        GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(w));
        GdkMonitor* monitor = gdk_display_get_monitor_at_window(display, gtk_widget_get_window(GTK_WIDGET(w)));
        if (!monitor) return fail("the window is on no monitor");
        GdkRectangle area;
        gdk_monitor_get_workarea(monitor, &area);
        int width = 0, height = 0;
        gtk_window_get_size(w, &width, &height);
        gtk_window_move(w, area.x + (area.width - width) / 2, area.y + (area.height - height) / 2);
        return {};
    });
}

Result<void> GtkWin::minimize() {
    return act([](GtkWindow* w) { gtk_window_iconify(w); });
}

Result<void> GtkWin::unminimize() {
    return act([](GtkWindow* w) { gtk_window_deiconify(w); });
}

Result<void> GtkWin::maximize() {
    return act([](GtkWindow* w) { gtk_window_maximize(w); });
}

Result<void> GtkWin::unmaximize() {
    return act([](GtkWindow* w) { gtk_window_unmaximize(w); });
}

Result<void> GtkWin::start_dragging() {
    return act_result([this](GtkWindow* w) -> Result<void> {
        if (!press) return fail("start dragging needs a press on the window");
        // The page may ask twice for one press (the drag mark and its own handler).
        if (std::exchange(press->answered, true)) return {};
        GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(w));
        GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
        GdkModifierType mask{};
        // The pointer's button state now, not at the press, tells whether the drag is still going.
        gdk_device_get_state(pointer, gdk_screen_get_root_window(gtk_widget_get_screen(GTK_WIDGET(w))), nullptr,
                             &mask);
        int x = 0, y = 0;
        gdk_device_get_position(pointer, nullptr, &x, &y);
        // GDK_BUTTON1_MASK shifted by button minus one is that button's bit for buttons 1 to 5;
        // any higher button counts as not held.
        const bool held = press->button <= 5 && (mask & (GDK_BUTTON1_MASK << (press->button - 1)));
        // The page asks once its script has seen the press, which on a busy machine is after the
        // pointer moved on, or even after the button was let go: the window first goes where the
        // drag has taken it since the press.
        const auto [to_x, to_y] = !held && press->released ? *press->released : std::pair{x, y};
        // The window keeps its offset from the pointer: pressed at 100,100 with the window at
        // 50,40 and the pointer now at 130,90, the window goes to 80,30.
        if (to_x != press->x || to_y != press->y)
            gtk_window_move(w, press->window_x + to_x - press->x, press->window_y + to_y - press->y);
        // Only a button still held hands the rest of the move to the window manager: a move it
        // started after the release would leave it in move mode.
        if (held) gtk_window_begin_move_drag(w, int(press->button), x, y, press->time);
        return {};
    });
}

// Physical pixels are divided by the widget's integer scale into GTK's logical ones: 3000,900 at
// scale 2 goes to 1500,450, and at scale 2 an odd value loses its half pixel.
Result<void> GtkWin::set_position(PhysicalPosition p) {
    return act([p](GtkWindow* w) {
        const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(w));
        gtk_window_move(w, p.x / scale, p.y / scale);
    });
}

// An empty input shape lets every pointer event through to whatever lies below; a null region
// restores the default shape, so the whole window takes input again. Realizing first gives it a
// GdkWindow to shape.
Result<void> GtkWin::set_ignore_cursor_events(bool ignore) {
    return act([ignore](GtkWindow* w) {
        gtk_widget_realize(GTK_WIDGET(w));
        GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(w));
        if (ignore) {
            cairo_region_t* empty = cairo_region_create();
            gdk_window_input_shape_combine_region(window, empty, 0, 0);
            cairo_region_destroy(empty);
        } else {
            gdk_window_input_shape_combine_region(window, nullptr, 0, 0);
        }
    });
}

// load_page also restarts the page-start watch, so a reload gets the same recovery as the first
// load.
Result<void> GtkWin::reload() {
    return act([this](GtkWindow*) { load_page(*this); });
}

Result<bool> GtkWin::is_visible() {
    // The snapshot's visible flag follows notify::visible; on the main thread GTK is asked
    // directly instead.
    if (!on_main_thread()) return read_snapshot([](const Snapshot& s) { return s.visible; });
    return query<bool>([](GtkWindow* w) { return gtk_widget_get_visible(GTK_WIDGET(w)) != FALSE; });
}

Result<bool> GtkWin::is_maximized() {
    return query<bool>([](GtkWindow* w) { return gtk_window_is_maximized(w) != FALSE; });
}

Result<PhysicalPosition> GtkWin::outer_position() {
    if (!on_main_thread()) {
        const auto seen = read_snapshot([](const Snapshot& s) { return s.position; });
        if (!seen) return std::unexpected(seen.error());
        // Before the first configure event the snapshot has no position, so even another thread
        // then waits on the main loop for GTK's answer.
        if (*seen) return **seen;
    }
    return query<PhysicalPosition>([](GtkWindow* w) { return position_of(w); });
}

Result<double> GtkWin::scale_factor() {
    if (!on_main_thread()) return read_snapshot([](const Snapshot& s) { return s.scale; });
    return query<double>([](GtkWindow* w) { return double(gtk_widget_get_scale_factor(GTK_WIDGET(w))); });
}

// A display with no primary monitor gives an empty optional, not an error.
Result<std::optional<Monitor>> GtkWin::primary_monitor() {
    return query<std::optional<Monitor>>([](GtkWindow* w) {
        return monitor_of(gdk_display_get_primary_monitor(gtk_widget_get_display(GTK_WIDGET(w))));
    });
}

Result<std::optional<Monitor>> GtkWin::current_monitor() {
    return query<std::optional<Monitor>>([](GtkWindow* w) {
        gtk_widget_realize(GTK_WIDGET(w));
        return monitor_of(gdk_display_get_monitor_at_window(gtk_widget_get_display(GTK_WIDGET(w)),
                                                            gtk_widget_get_window(GTK_WIDGET(w))));
    });
}

// Monitors GDK returns no object for are left out, so the list can be shorter than GDK's count.
Result<std::vector<Monitor>> GtkWin::available_monitors() {
    return query<std::vector<Monitor>>([](GtkWindow* w) {
        GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(w));
        std::vector<Monitor> monitors;
        for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i)
            if (auto monitor = monitor_of(gdk_display_get_monitor(display, i))) monitors.push_back(*monitor);
        return monitors;
    });
}

// The inverse of set_position: the logical 1500,450 at scale 2 is reported as 3000,900.
PhysicalPosition GtkWin::position_of(GtkWindow* w) {
    int x = 0, y = 0;
    gtk_window_get_position(w, &x, &y);
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(w));
    return {x * scale, y * scale};
}

std::shared_ptr<GtkWin> create_window(GtkApp& app, const WindowDefinition& def, WebKitWebView* related) {
    auto win = std::make_shared<GtkWin>(app, def);
    GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(widget);
    // widget must be set before any act or query can reach this window.
    win->widget = widget;
    gtk_window_set_title(window, def.title.c_str());
    gtk_window_set_decorated(window, def.decorations);
    gtk_window_set_keep_above(window, def.always_on_top);
    gtk_window_set_skip_taskbar_hint(window, def.skip_taskbar);
    gtk_window_set_icon(window, app.icon_.get());
    gtk_window_set_resizable(window, def.resizable);
    gtk_window_set_deletable(window, def.closable);
    gtk_window_set_accept_focus(window, def.focus);
    gtk_window_set_default_size(window, int(def.size.width), int(def.size.height));
    if (def.min_size) {
        GdkGeometry hints{};
        hints.min_width = int(def.min_size->width);
        hints.min_height = int(def.min_size->height);
        // The minimum size is a geometry hint in logical pixels.
        gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
    }
    if (def.center) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    // An RGBA visual, when the screen has one, gives the window an alpha channel. App-paintable
    // keeps GTK from filling the background, so the transparent view shows through.
    if (def.transparent) {
        if (GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(widget)))
            gtk_widget_set_visual(widget, rgba);
        gtk_widget_set_app_paintable(widget, TRUE);
    }

    GtkWidget* view_widget = GTK_WIDGET(create_view(app, *win, related));
    gtk_container_add(GTK_CONTAINER(widget), view_widget);
    gtk_widget_show(view_widget);
    // Seen here before the page sees them.
    g_signal_connect(view_widget, "button-press-event", G_CALLBACK(note_press), win.get());
    g_signal_connect(view_widget, "button-release-event", G_CALLBACK(note_release), win.get());

    // Handlers may set refused on the close request; returning TRUE keeps the window, FALSE lets
    // GTK destroy it.
    g_signal_connect(widget, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) -> gboolean {
                         auto* w = static_cast<GtkWin*>(data);
                         WindowEvent event = CloseRequested{};
                         deliver(*w, event);
                         return std::get<CloseRequested>(event).refused;
                     }),
                     win.get());
    // FALSE lets GTK still handle the configure event itself.
    g_signal_connect(widget, "configure-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) -> gboolean {
                         note_position(*static_cast<GtkWin*>(data));
                         return FALSE;
                     }),
                     win.get());
    g_signal_connect(widget, "realize", G_CALLBACK(+[](GtkWidget* widget, gpointer data) {
                         auto* w = static_cast<GtkWin*>(data);
                         // The FrameWatch reports the position as well, and lives only while the
                         // window is realized; "destroy" drops it.
                         w->frame_watch = std::make_unique<FrameWatch>(widget, [w] { note_position(*w); });
                     }),
                     win.get());
    // GDK emits this after it has read the new monitors, for a connected or unplugged monitor
    // and for one that changed its mode or place alike. The GtkWin outlives its GtkWindow.
    g_signal_connect(gtk_widget_get_screen(widget), "monitors-changed", G_CALLBACK(+[](GdkScreen*, gpointer data) {
                         auto* w = static_cast<GtkWin*>(data);
                         // The handler stays on the screen after the window is destroyed: the null
                         // widget keeps a destroyed window from getting monitor events.
                         if (!w->widget) return;
                         WindowEvent event = MonitorsChanged{};
                         deliver(*w, event);
                     }),
                     win.get());
    // The snapshot gets the scale now; notify::scale-factor only reports later changes.
    win->update_snapshot([&](GtkWin::Snapshot& s) { s.scale = gtk_widget_get_scale_factor(widget); });
    g_signal_connect(widget, "notify::visible", G_CALLBACK(+[](GtkWidget* widget, GParamSpec*, gpointer data) {
                         const bool visible = gtk_widget_get_visible(widget);
                         static_cast<GtkWin*>(data)->update_snapshot([&](GtkWin::Snapshot& s) { s.visible = visible; });
                     }),
                     win.get());
    g_signal_connect(widget, "notify::scale-factor", G_CALLBACK(+[](GtkWidget* widget, GParamSpec*, gpointer data) {
                         const double scale = gtk_widget_get_scale_factor(widget);
                         static_cast<GtkWin*>(data)->update_snapshot([&](GtkWin::Snapshot& s) { s.scale = scale; });
                     }),
                     win.get());
    g_signal_connect(widget, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                         // A window that was let close is gone: lookups no longer find it.
                         auto* w = static_cast<GtkWin*>(data);
                         // alive is cleared first, so other threads' snapshot reads fail from here
                         // on. widget and view are then cleared under the application's
                         // windows_mutex_, so anything else holding that lock sees the window
                         // whole or gone. act and query fail after this.
                         w->update_snapshot([](GtkWin::Snapshot& s) { s.alive = false; });
                         w->frame_watch.reset();
                         std::lock_guard lock(w->gtk_app().windows_mutex_);
                         w->widget = nullptr;
                         w->view = nullptr;
                     }),
                     win.get());

    // The page starts loading, with its start watch, even when the window stays hidden.
    load_page(*win);
    if (def.visible) gtk_widget_show(widget);
    return win;
}

}  // namespace framework::gtk

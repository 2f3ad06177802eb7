#pragma once

// A window of the application: a GtkWindow holding one web view, built from its definition.

#include "framework/context.hpp"
#include "framework/gtk/frame_watch.hpp"
#include "framework/window.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace framework::gtk {

class GtkApp;

class GtkWin : public Window {
public:
    // The window's state as the main loop last saw it: kept current from GTK's signals.
    struct Snapshot {
        bool alive = true;
        bool visible = false;
        double scale = 1.0;
        std::optional<PhysicalPosition> position;  // none until the first configure event
    };
    GtkWin(GtkApp& app, WindowDefinition definition) : app_(app), def_(std::move(definition)) {}

    const std::string& label() const override { return def_.label; }
    App& app() override;
    GtkApp& gtk_app() { return app_; }
    const WindowDefinition& definition() const { return def_; }

    GtkWidget* widget = nullptr;  // the GtkWindow, null once destroyed
    WebKitWebView* view = nullptr;
    std::optional<PhysicalPosition> last_position;
    std::unique_ptr<FrameWatch> frame_watch;  // while the window is realized
    bool page_started = false;  // the bridge's script has run in the view's current page
    guint page_watch = 0;       // the page-start watch's timer while it runs

    // The last mouse press on the window's page as GTK delivered it (logical screen pixels), so
    // that a move the page asks for afterwards starts from it.
    struct Press {
        guint button = 0;
        guint32 time = 0;
        int x = 0, y = 0;                             // the pointer
        int window_x = 0, window_y = 0;               // the window
        std::optional<std::pair<int, int>> released;  // where the button was let go
        bool answered = false;                        // a move was asked for
    };
    std::optional<Press> press;

    Result<void> show() override;
    Result<void> hide() override;
    Result<void> set_focus() override;
    Result<void> center() override;
    Result<void> minimize() override;
    Result<void> unminimize() override;
    Result<void> maximize() override;
    Result<void> unmaximize() override;
    Result<void> start_dragging() override;
    Result<void> set_position(PhysicalPosition p) override;
    Result<void> set_ignore_cursor_events(bool ignore) override;
    Result<void> reload() override;

    // Other threads read these from the snapshot, so a thread polling them (the click-through
    // tracker, every 30 ms) never waits on the main loop; the main thread asks GTK itself.
    Result<bool> is_visible() override;
    Result<bool> is_maximized() override;
    Result<PhysicalPosition> outer_position() override;
    Result<double> scale_factor() override;
    Result<std::optional<Monitor>> primary_monitor() override;
    Result<std::optional<Monitor>> current_monitor() override;
    Result<std::vector<Monitor>> available_monitors() override;

    template <class F>
    void update_snapshot(F change) {
        std::lock_guard lock(snapshot_mutex_);
        change(snapshot_);
    }

    static PhysicalPosition position_of(GtkWindow* w);

private:
    template <class F>
    Result<void> act(F change);
    template <class F>
    Result<void> act_result(F change);
    template <class T, class F>
    Result<T> query(F ask);
    template <class F>
    auto read_snapshot(F read) -> Result<decltype(read(std::declval<const Snapshot&>()))>;

    GtkApp& app_;
    WindowDefinition def_;
    std::mutex snapshot_mutex_;
    Snapshot snapshot_;
};

// Makes the window of `def` with its web view (sharing the web process of `related`, when given),
// loads the page and shows the window when its definition says so.
std::shared_ptr<GtkWin> create_window(GtkApp& app, const WindowDefinition& def, WebKitWebView* related);

}  // namespace framework::gtk

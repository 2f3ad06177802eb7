#pragma once

// The running application on GTK: its windows, the web context they share with the asset scheme,
// the gate for the page's messages and the listener for second starts.

#include "framework/app.hpp"
#include "framework/builder.hpp"
#include "framework/context.hpp"
#include "framework/gtk/gobject.hpp"
#include "framework/gtk/window.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace framework::gtk {

class GtkApp : public App {
public:
    GtkApp(Builder builder, AppContext context);

    Builder builder_;
    AppContext ctx_;
    std::string key_;  // the gate's per-run key, known only to the application's own pages
    std::unique_ptr<Autostart> autostart_;
    std::unique_ptr<GlobalShortcut> shortcut_;
    std::unique_ptr<Tray> tray_;
    Object<WebKitWebContext> web_context_;
    std::mutex windows_mutex_;
    std::vector<std::shared_ptr<GtkWin>> windows_;  // in definition order
    Object<GdkPixbuf> icon_;
    Object<GSocketService> hand_over_;  // listening from the build on, answering once set up
    int exit_code_ = 0;

    std::shared_ptr<Window> get_window(std::string_view label) override;
    Result<void> emit(std::string_view event, const nlohmann::json& payload) override;
    Result<std::filesystem::path> app_data_dir() override;
    void exit(int code) override;
    const Icon& default_window_icon() const override { return ctx_.default_window_icon; }
    Autostart& autostart() override { return *autostart_; }
    GlobalShortcut& global_shortcut() override { return *shortcut_; }
    Tray& tray() override { return *tray_; }

    Result<void> create_windows();
    Result<void> listen_for_second_starts(const HandOver& hand_over);
    void on_message(GtkWin& window, JSCValue* value, WebKitScriptMessageReply* reply);

private:
    Result<void> create_web_context();
    void serve(WebKitURISchemeRequest* request);
};

}  // namespace framework::gtk

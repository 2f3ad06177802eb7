// Stand-ins until the Linux facilities exist: every operation fails with a plain reason.
#include "framework/gtk/facilities.hpp"

namespace framework::gtk {
namespace {

// Builds the shared failure message from a short name, so "the tray" gives "the tray is not
// available on this system yet"; each class below passes one fixed name to every method.
Error unavailable(const char* what) { return Error(std::string(what) + " is not available on this system yet"); }

// Fails the query as well as the changes, so a caller cannot tell whether launch at login is on or
// off.
class PendingAutostart : public Autostart {
public:
    Result<bool> is_enabled() override { return std::unexpected(unavailable("launch at login")); }
    Result<void> enable() override { return std::unexpected(unavailable("launch at login")); }
    Result<void> disable() override { return std::unexpected(unavailable("launch at login")); }
};

class PendingGlobalShortcut : public GlobalShortcut {
public:
    // Even parsing fails, so no Shortcut can come from this object to pass to register_shortcut or
    // unregister.
    Result<Shortcut> parse(std::string_view) override { return std::unexpected(unavailable("the global shortcut")); }
    Result<void> register_shortcut(const Shortcut&, ShortcutHandler) override {
        return std::unexpected(unavailable("the global shortcut"));
    }
    Result<void> unregister(const Shortcut&) override { return std::unexpected(unavailable("the global shortcut")); }
};

// Every menu item, menu and icon request fails with the same tray message.
class PendingTray : public Tray {
public:
    Result<MenuItem> new_menu_item(std::string, std::string, bool) override {
        return std::unexpected(unavailable("the tray"));
    }
    Result<Menu> new_menu(std::vector<MenuItem>) override { return std::unexpected(unavailable("the tray")); }
    Result<void> new_icon(TrayIconOptions) override { return std::unexpected(unavailable("the tray")); }
};

}  // namespace

// The identity and arguments are ignored, and nothing is stored.
std::unique_ptr<Autostart> make_autostart(const Identity&, std::vector<std::string>) {
    return std::make_unique<PendingAutostart>();
}
std::unique_ptr<GlobalShortcut> make_global_shortcut() { return std::make_unique<PendingGlobalShortcut>(); }
std::unique_ptr<Tray> make_tray(App&) { return std::make_unique<PendingTray>(); }

}  // namespace framework::gtk

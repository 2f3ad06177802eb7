// Launch at login through an XDG autostart entry: $XDG_CONFIG_HOME/autostart/<identifier>.desktop.
#include "framework/gtk/desktop_entry.hpp"
#include "framework/gtk/facilities.hpp"
#include "framework/gtk/gobject.hpp"
#include "platform/atomic_file.hpp"

#include <glib.h>

#include <filesystem>
#include <system_error>

namespace framework::gtk {
namespace {

namespace fs = std::filesystem;

// Lets unique_ptr free the GKeyFile on every return path, the failed load included.
struct KeyFileFree {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};

class XdgAutostart : public Autostart {
public:
    // The entry sits in the autostart folder under the user's config directory (XDG_CONFIG_HOME or
    // GLib's default) and is named after the identifier, so one per application.
    XdgAutostart(const Identity& identity, std::vector<std::string> args)
        : name_(identity.product_name),
          entry_(fs::path(g_get_user_config_dir()) / "autostart" / (identity.identifier + ".desktop")),
          args_(std::move(args)) {}

    // Enabled means the entry exists and does not say Hidden=true (the desktop's "off").
    Result<bool> is_enabled() override {
        std::error_code error;
        // A missing entry means disabled, but an error while looking is reported rather than read
        // as false.
        if (!fs::exists(entry_, error)) {
            if (error) return fail("cannot look for the launch-at-login entry " + entry_.string() + ": " + error.message());
            return false;
        }
        std::unique_ptr<GKeyFile, KeyFileFree> file(g_key_file_new());
        GError* raw = nullptr;
        if (!g_key_file_load_from_file(file.get(), entry_.c_str(), G_KEY_FILE_NONE, &raw)) {
            ErrorPtr failure(raw);
            return fail("cannot read the launch-at-login entry " + entry_.string() + ": " + failure->message);
        }
        // A missing or unreadable Hidden key reads as false, so an entry without it counts as
        // enabled.
        const bool hidden = g_key_file_get_boolean(file.get(), G_KEY_FILE_DESKTOP_GROUP, "Hidden", nullptr);
        return !hidden;
    }

    Result<void> enable() override {
        std::error_code error;
        // The entry names the running program's resolved path from /proc/self/exe, so login starts
        // this same binary with args_.
        const fs::path program = fs::read_symlink("/proc/self/exe", error);
        if (error) return fail("cannot find the running program: " + error.message());
        fs::create_directories(entry_.parent_path(), error);
        if (error) return fail("cannot create " + entry_.parent_path().string() + ": " + error.message());
        auto written = platform::write_file_atomically(entry_, autostart_entry_text(name_, program.string(), args_));
        if (!written) return fail(written.error());
        return {};
    }

    Result<void> disable() override {
        std::error_code error;
        // fs::remove on a missing file returns false without setting the error, so disabling twice
        // succeeds.
        fs::remove(entry_, error);
        if (error) return fail("cannot remove " + entry_.string() + ": " + error.message());
        return {};
    }

private:
    std::string name_;
    fs::path entry_;
    std::vector<std::string> args_;
};

}  // namespace

std::unique_ptr<Autostart> make_autostart(const Identity& identity, std::vector<std::string> args) {
    return std::make_unique<XdgAutostart>(identity, std::move(args));
}

}  // namespace framework::gtk

/*
 * Wraps the app's autostart facility for the launch-at-login commands, turning its errors into
 * their display text.
 */
#include "shell/launch_at_login.hpp"

namespace shell {

std::expected<bool, std::string> get_launch_on_startup(framework::App& app) {
    auto enabled = app.autostart().is_enabled();
    if (!enabled) return std::unexpected(enabled.error().display());
    return *enabled;
}

std::expected<void, std::string> set_launch_on_startup(framework::App& app, bool enabled) {
    auto& facility = app.autostart();
    auto done = enabled ? facility.enable() : facility.disable();
    if (!done) return std::unexpected(done.error().display());
    return {};
}

}  // namespace shell

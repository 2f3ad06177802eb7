#pragma once

#include "framework/assets.hpp"
#include "framework/geometry.hpp"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

struct SemanticVersion {
    unsigned major = 0, minor = 0, patch = 0;
};

struct PackageInfo {
    std::string name;
    std::string version;
    std::string author;
    std::string description;
};

struct Identity {
    std::string product_name;
    std::string version;
    SemanticVersion semver;
    std::string identifier;  // also names the folder of the application's data
    PackageInfo package;
};

struct LogicalSize {
    double width = 0;
    double height = 0;
};

// How one window is created. Sizes are logical pixels.
struct WindowDefinition {
    std::string label;
    std::string url;  // a path of the asset set, with its query
    std::string title;
    LogicalSize size;
    std::optional<LogicalSize> min_size;
    bool center = false;
    bool resizable = true;
    bool transparent = false;
    bool visible = true;
    bool decorations = true;
    bool always_on_top = false;
    bool shadow = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    bool focus = true;
    bool skip_taskbar = false;
};

// The framework operations ("area:operation") a page of the application's own origin may call.
struct Permissions {
    std::string window_pattern;
    std::set<std::string, std::less<>> operations;

    bool allows(std::string_view operation) const { return operations.contains(operation); }
};

// Everything fixed at build time that the framework needs to build the application.
struct AppContext {
    Identity identity;
    std::vector<WindowDefinition> windows;
    Permissions permissions;
    Icon default_window_icon;
    std::optional<std::string> content_security_policy;
    AssetSet assets;
};

}  // namespace framework

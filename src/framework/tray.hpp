#pragma once

#include "framework/error.hpp"
#include "framework/geometry.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

class App;

struct MenuItem {
    std::string id;
    std::string text;
    bool enabled = true;
};

// Menu items in display order.
struct Menu {
    std::vector<MenuItem> items;
};

enum class MouseButton { Left, Right, Middle };
enum class ButtonState { Down, Up };

struct TrayIconEvent {
    enum class Kind { Click, DoubleClick, Enter, Move, Leave };
    Kind kind = Kind::Click;
    MouseButton button = MouseButton::Left;  // clicks only
    ButtonState state = ButtonState::Up;     // clicks only
};

using TrayMenuHandler = std::function<void(App&, std::string_view item_id)>;
using TrayIconHandler = std::function<void(App&, const TrayIconEvent&)>;

struct TrayIconOptions {
    Icon icon;
    Menu menu;
    bool menu_on_left_click = true;
    TrayMenuHandler on_menu_event;
    TrayIconHandler on_icon_event;
};

// The system tray. Handlers run on the main thread; an icon once built stays for the life of
// the process.
class Tray {
public:
    virtual ~Tray() = default;
    virtual Result<MenuItem> new_menu_item(std::string id, std::string text, bool enabled) = 0;
    virtual Result<Menu> new_menu(std::vector<MenuItem> items) = 0;
    virtual Result<void> new_icon(TrayIconOptions options) = 0;
};

}  // namespace framework

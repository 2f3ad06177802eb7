// System-wide shortcuts on X11: a passive key grab on the root window for every combination of
// the lock modifiers, so Caps, Num and Scroll lock do not matter, and key events read through a
// GDK filter before GDK sees them. In a Wayland session the program runs through XWayland, where
// a key grab fires only while one of its own windows has the focus: there the desktop's portal
// takes the shortcuts where it can.
#include "framework/gtk/facilities.hpp"
#include "framework/gtk/portal_global_shortcut.hpp"
#include "framework/gtk/portal_shortcut.hpp"
#include "framework/gtk/x11_shortcut.hpp"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <array>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace framework::gtk {
namespace {

// One grabbed combination: a key code and the modifier mask without the lock modifiers.
struct Grab {
    unsigned keycode;
    unsigned modifiers;
    auto operator<=>(const Grab&) const = default;
};

struct Registration {
    Shortcut shortcut;
    ShortcutHandler handler;
    bool pressed = false;  // a held key repeats its press; only the first one is reported
};

class X11GlobalShortcut : public GlobalShortcut {
public:
    X11GlobalShortcut() {
        if (auto* display = x11_display()) {
            Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
            // Held keys then repeat presses only, without a release before each.
            XkbSetDetectableAutoRepeat(xdisplay, True, nullptr);
            locks_ = LockMask | lock_mask_of(xdisplay, XK_Num_Lock) | lock_mask_of(xdisplay, XK_Scroll_Lock);
            gdk_window_add_filter(nullptr, &X11GlobalShortcut::filter, this);
        }
    }
    ~X11GlobalShortcut() override {
        if (x11_display() == nullptr) return;
        for (const auto& [grab, registration] : registrations_) ungrab(grab);
        gdk_window_remove_filter(nullptr, &X11GlobalShortcut::filter, this);
    }

    Result<Shortcut> parse(std::string_view text) override { return parse_x11_shortcut(text); }

    Result<void> register_shortcut(const Shortcut& shortcut, ShortcutHandler handler) override {
        auto grab = grab_of(shortcut);
        if (!grab) return std::unexpected(grab.error());
        if (registrations_.contains(*grab)) return fail("'" + shortcut_display(shortcut) + "' is already registered");

        GdkDisplay* display = x11_display();
        Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
        gdk_x11_display_error_trap_push(display);
        for (const unsigned locks : lock_variants())
            XGrabKey(xdisplay, static_cast<int>(grab->keycode), grab->modifiers | locks, DefaultRootWindow(xdisplay),
                     False, GrabModeAsync, GrabModeAsync);
        XSync(xdisplay, False);
        if (const int error = gdk_x11_display_error_trap_pop(display); error != 0) {
            ungrab(*grab);
            if (error == BadAccess) return fail("'" + shortcut_display(shortcut) + "' is held by another program");
            return fail("cannot register '" + shortcut_display(shortcut) + "' (X error " + std::to_string(error) + ")");
        }
        registrations_.emplace(*grab, Registration{shortcut, std::move(handler)});
        return {};
    }

    Result<void> unregister(const Shortcut& shortcut) override {
        auto grab = grab_of(shortcut);
        if (!grab) return std::unexpected(grab.error());
        if (registrations_.erase(*grab) == 0) return fail("'" + shortcut_display(shortcut) + "' is not registered");
        ungrab(*grab);
        return {};
    }

private:
    static GdkDisplay* x11_display() {
        GdkDisplay* display = gdk_display_get_default();
        return display != nullptr && GDK_IS_X11_DISPLAY(display) ? display : nullptr;
    }

    static Result<Grab> grab_of(const Shortcut& shortcut) {
        GdkDisplay* display = x11_display();
        if (display == nullptr) return fail("global shortcuts need an X11 display");
        const KeySym keysym = XStringToKeysym(shortcut.key.c_str());
        const KeyCode keycode = keysym == NoSymbol ? 0 : XKeysymToKeycode(GDK_DISPLAY_XDISPLAY(display), keysym);
        if (keycode == 0) return fail("no key of this keyboard gives '" + shortcut.key + "'");
        return Grab{keycode, x11_modifier_mask(shortcut)};
    }

    // The modifier bit a lock key sets, found from the current modifier map (Num Lock is usually
    // Mod2, Scroll Lock varies).
    static unsigned lock_mask_of(Display* xdisplay, KeySym lock) {
        const KeyCode keycode = XKeysymToKeycode(xdisplay, lock);
        if (keycode == 0) return 0;
        XModifierKeymap* map = XGetModifierMapping(xdisplay);
        unsigned mask = 0;
        for (int modifier = 0; modifier < 8 && mask == 0; ++modifier)
            for (int k = 0; k < map->max_keypermod; ++k)
                if (map->modifiermap[modifier * map->max_keypermod + k] == keycode) mask = 1u << modifier;
        XFreeModifiermap(map);
        return mask;
    }

    // Every subset of the lock modifiers.
    std::vector<unsigned> lock_variants() const {
        std::vector<unsigned> variants;
        for (unsigned subset = locks_;; subset = (subset - 1) & locks_) {
            variants.push_back(subset);
            if (subset == 0) break;
        }
        return variants;
    }

    void ungrab(const Grab& grab) {
        GdkDisplay* display = x11_display();
        Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
        gdk_x11_display_error_trap_push(display);
        for (const unsigned locks : lock_variants())
            XUngrabKey(xdisplay, static_cast<int>(grab.keycode), grab.modifiers | locks, DefaultRootWindow(xdisplay));
        gdk_x11_display_error_trap_pop_ignored(display);
    }

    static GdkFilterReturn filter(GdkXEvent* native, GdkEvent*, gpointer data) {
        auto* self = static_cast<X11GlobalShortcut*>(data);
        const auto* event = static_cast<XEvent*>(native);
        if (event->type != KeyPress && event->type != KeyRelease) return GDK_FILTER_CONTINUE;
        return self->on_key(event->xkey) ? GDK_FILTER_REMOVE : GDK_FILTER_CONTINUE;
    }

    // Only the root window gets the grabbed keys; keys typed into the application's own windows
    // are left alone.
    bool on_key(const XKeyEvent& key) {
        if (key.window != DefaultRootWindow(key.display)) return false;
        if (key.type == KeyPress) {
            const unsigned modifiers = key.state & ~locks_ & (ShiftMask | ControlMask | Mod1Mask | Mod4Mask);
            const auto it = registrations_.find(Grab{key.keycode, modifiers});
            if (it == registrations_.end()) return false;
            if (it->second.pressed) return true;
            it->second.pressed = true;
            report(it->second, ShortcutState::Pressed);
            return true;
        }
        // The modifiers may be let go before the key, so a release is matched by its key alone.
        for (auto& [grab, registration] : registrations_) {
            if (grab.keycode != key.keycode || !registration.pressed) continue;
            registration.pressed = false;
            report(registration, ShortcutState::Released);
            return true;
        }
        return false;
    }

    // The handler may replace registrations, so it gets copies.
    static void report(const Registration& registration, ShortcutState state) {
        const Shortcut shortcut = registration.shortcut;
        const ShortcutHandler handler = registration.handler;
        handler(shortcut, ShortcutEvent{shortcut, state});
    }

    unsigned locks_ = LockMask;
    std::map<Grab, Registration> registrations_;
};

}  // namespace

std::unique_ptr<GlobalShortcut> make_global_shortcut(const Identity& identity) {
    if (is_wayland_session(g_getenv("WAYLAND_DISPLAY"), g_getenv("XDG_SESSION_TYPE"))) {
        auto portal = make_portal_global_shortcut(identity.product_name);
        if (portal) return std::move(*portal);
        std::fprintf(stderr, "The global shortcut works only while a window of %s has the focus: %s\n",
                     identity.product_name.c_str(), portal.error().display().c_str());
    }
    return std::make_unique<X11GlobalShortcut>();
}

}  // namespace framework::gtk

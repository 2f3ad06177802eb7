// The global shortcut through the desktop's portal, against the stand-in portal
// (portal_stand_in.py) on a private session bus, on an X desktop of its own for the key grab the
// facility falls back to (run under tests/desktop/xsession and dbus-run-session).
#include "framework/gtk/facilities.hpp"
#include "main_loop.hpp"

#include <gtest/gtest.h>

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <signal.h>
#include <sys/wait.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using framework::ShortcutState;
using Calls = std::vector<std::string>;

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";

// A variable of the environment set (or, with null, removed) for the life of the object.
class ScopedEnv {
public:
    // The earlier value is copied, since the string g_getenv returns may not survive the change.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = g_getenv(name)) old_ = old;
        set(value);
    }
    // Restores the earlier value, or removes the variable when there was none.
    ~ScopedEnv() { set(old_ ? old_->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void set(const char* value) {
        if (value != nullptr)
            g_setenv(name_, value, TRUE);
        else
            g_unsetenv(name_);
    }

    const char* name_;
    std::optional<std::string> old_;
};

// Opened once and shared by every test; null when no session bus can be reached.
GDBusConnection* session_bus() {
    static GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    return bus;
}

// Asks the bus daemon whether any connection owns the portal name; a failed call counts as absent.
bool portal_present() {
    GVariant* reply = g_dbus_connection_call_sync(session_bus(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", kPortal),
                                                  G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    gboolean owned = FALSE;
    if (reply != nullptr) {
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
    }
    return owned;
}

class PortalShortcut : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no X display";
        ASSERT_NE(session_bus(), nullptr) << "no session bus";
    }

    void TearDown() override {
        facility.reset();
        if (stand_in > 0) {
            kill(stand_in, SIGTERM);
            // The child was spawned without automatic reaping, so it is waited for here.
            waitpid(stand_in, nullptr, 0);
            // The next test's stand-in must not meet this one's name.
            EXPECT_TRUE(spin_until([] { return !portal_present(); }));
        }
    }

    void start_portal(const std::vector<std::string>& options = {}) {
        std::vector<const char*> argv{"/usr/bin/python3", PORTAL_STAND_IN};
        for (const auto& option : options) argv.push_back(option.c_str());
        argv.push_back(nullptr);
        GError* error = nullptr;
        ASSERT_TRUE(g_spawn_async(nullptr, const_cast<char**>(argv.data()), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr,
                                  nullptr, &stand_in, &error))
            << error->message;
        ASSERT_TRUE(spin_until(portal_present)) << "the stand-in portal did not start";
    }

    // The facility the program would make in a session with this environment.
    void make_facility(const char* wayland_display, const char* session_type) {
        // Both variables hold only while the facility is built, so only its construction sees this
        // environment.
        const ScopedEnv display("WAYLAND_DISPLAY", wayland_display);
        const ScopedEnv type("XDG_SESSION_TYPE", session_type);
        framework::Identity identity;
        // The product name shows up in the shortcut description the portal receives.
        identity.product_name = "Brindlet";
        facility = framework::gtk::make_global_shortcut(identity);
    }

    framework::Result<void> register_counting(const std::string& text) {
        auto shortcut = facility->parse(text);
        if (!shortcut) return std::unexpected(shortcut.error());
        return facility->register_shortcut(*shortcut, [this](const framework::Shortcut&, const framework::ShortcutEvent& e) {
            (e.state == ShortcutState::Pressed ? pressed : released)++;
        });
    }

    GVariant* control(const char* method, GVariant* parameters, const char* reply_type) {
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(session_bus(), kPortal, "/org/freedesktop/portal/desktop",
                                                      "com.brindlet.test.PortalStandIn", method, parameters,
                                                      G_VARIANT_TYPE(reply_type), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                                                      &error);
        EXPECT_NE(reply, nullptr) << method << ": " << error->message;
        return reply;
    }

    // The portal's calls so far.
    Calls calls() {
        GVariant* reply = control("Calls", nullptr, "(as)");
        Calls texts;
        if (reply == nullptr) return texts;
        GVariantIter* iter = nullptr;
        // Iterates borrowed strings (&s) and copies each into the result before the reply is
        // released.
        g_variant_get(reply, "(as)", &iter);
        const gchar* text = nullptr;
        while (g_variant_iter_next(iter, "&s", &text)) texts.emplace_back(text);
        g_variant_iter_free(iter);
        g_variant_unref(reply);
        return texts;
    }

    // How the portal answers the next BindShortcuts.
    void answer(guint32 code, bool bind) {
        // The empty reply is still owned, so it is released.
        if (GVariant* reply = control("Answer", g_variant_new("(ub)", code, bind), "()")) g_variant_unref(reply);
    }

    // The portal activates or deactivates the shortcut bound to `trigger`; false when no open
    // session has it.
    bool trigger(const char* trigger, bool press) {
        // A failed call reads as false.
        GVariant* reply = control("Trigger", g_variant_new("(sb)", trigger, press), "(b)");
        gboolean sent = FALSE;
        if (reply != nullptr) {
            g_variant_get(reply, "(b)", &sent);
            g_variant_unref(reply);
        }
        return sent;
    }

    GPid stand_in = 0;
    std::unique_ptr<framework::GlobalShortcut> facility;
    int pressed = 0;
    int released = 0;
};

TEST_F(PortalShortcut, ABoundShortcutIsPressedAndReleasedThroughThePortal) {
    start_portal();
    make_facility("wayland-0", "wayland");
    ASSERT_TRUE(register_counting("Ctrl+Space"));
    // CreateSession, then BindShortcuts with the trigger in the portal's upper-case modifier form
    // and a description naming the product and the shortcut.
    EXPECT_EQ(calls(), (Calls{"CreateSession", "BindShortcuts CTRL+space (Brindlet shortcut Ctrl+space)"}));

    // A held key may be reported again before its release: one press.
    ASSERT_TRUE(trigger("CTRL+space", true));
    // A second press before the release must not produce a second handler press.
    ASSERT_TRUE(trigger("CTRL+space", true));
    ASSERT_TRUE(trigger("CTRL+space", false));
    // Handler calls arrive through the main loop, so the test spins until the release is counted.
    ASSERT_TRUE(spin_until([&] { return released == 1; }));
    EXPECT_EQ(pressed, 1);

    ASSERT_TRUE(trigger("CTRL+space", true));
    ASSERT_TRUE(trigger("CTRL+space", false));
    ASSERT_TRUE(spin_until([&] { return released == 2; }));
    EXPECT_EQ(pressed, 2);
}

TEST_F(PortalShortcut, ANewShortcutReplacesTheOldInASessionOfItsOwn) {
    start_portal();
    make_facility("wayland-0", "wayland");
    ASSERT_TRUE(register_counting("Ctrl+Space"));
    // Unregistering closes the session; a second unregister of the same shortcut fails.
    ASSERT_TRUE(facility->unregister(*facility->parse("Ctrl+Space")));
    EXPECT_FALSE(facility->unregister(*facility->parse("Ctrl+Space")));
    ASSERT_TRUE(register_counting("Alt+Shift+Space"));
    // Each registration gets its own CreateSession, with a Close in between.
    EXPECT_EQ(calls(), (Calls{"CreateSession", "BindShortcuts CTRL+space (Brindlet shortcut Ctrl+space)", "Close",
                              "CreateSession", "BindShortcuts ALT+SHIFT+space (Brindlet shortcut Alt+Shift+space)"}));

    EXPECT_FALSE(trigger("CTRL+space", true)) << "the old session is still open";
    ASSERT_TRUE(trigger("ALT+SHIFT+space", true));
    ASSERT_TRUE(spin_until([&] { return pressed == 1; }));

    // Taken again once released.
    ASSERT_TRUE(facility->unregister(*facility->parse("Alt+Shift+Space")));
    // Once released, the shortcut can be taken again, and a duplicate registration is refused.
    EXPECT_TRUE(register_counting("Alt+Shift+Space"));
    EXPECT_FALSE(register_counting("Alt+Shift+Space"));
}

// A portal answer to BindShortcuts and the error text the facility must give for it.
struct Refusal {
    guint32 code;
    bool bind;
    const char* error;
};

// Lets GoogleTest print the answer when it names a failing case.
void PrintTo(const Refusal& r, std::ostream* os) { *os << "response " << r.code << (r.bind ? " bound" : " unbound"); }

class PortalRefusal : public PortalShortcut, public testing::WithParamInterface<Refusal> {};

TEST_P(PortalRefusal, IsAnErrorAndLeavesNoSessionOpen) {
    start_portal();
    make_facility("wayland-0", "wayland");
    answer(GetParam().code, GetParam().bind);
    const auto refused = register_counting("Ctrl+Space");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().display(), GetParam().error);
    // The refused session is closed, so nothing stays registered.
    EXPECT_EQ(calls(), (Calls{"CreateSession", "BindShortcuts CTRL+space (Brindlet shortcut Ctrl+space)", "Close"}));
    EXPECT_FALSE(facility->unregister(*facility->parse("Ctrl+Space")));

    // With an accepting answer the same shortcut then registers.
    answer(0, true);
    EXPECT_TRUE(register_counting("Ctrl+Space"));
}

// A cancelled dialog, a refusal carrying its response code, and a successful reply whose bind flag
// is false.
INSTANTIATE_TEST_SUITE_P(Answers, PortalRefusal,
                         testing::Values(Refusal{1, true, "the desktop's shortcut dialog was cancelled"},
                                         Refusal{2, true, "the desktop's shortcut portal refused the shortcut (response 2)"},
                                         Refusal{0, false, "the desktop's shortcut portal did not bind it"}));

// One session's environment, whether a portal runs and with which options, and whether the
// facility is expected to go through it.
struct Session {
    const char* wayland_display;
    const char* session_type;
    std::optional<std::vector<std::string>> portal;  // the stand-in's options; none: no portal at all
    bool through_portal;
};

void PrintTo(const Session& s, std::ostream* os) {
    *os << (s.wayland_display ? s.wayland_display : "-") << " " << (s.session_type ? s.session_type : "-")
        << (s.portal ? (s.portal->empty() ? " portal" : " portal " + s.portal->front()) : " no portal");
}

class FacilityChoice : public PortalShortcut, public testing::WithParamInterface<Session> {};

TEST_P(FacilityChoice, ThePortalInAWaylandSessionThatOffersItElseTheKeyGrab) {
    if (GetParam().portal) start_portal(*GetParam().portal);
    make_facility(GetParam().wayland_display, GetParam().session_type);
    ASSERT_TRUE(register_counting("Ctrl+Space"));
    if (GetParam().through_portal) {
        ASSERT_TRUE(trigger("CTRL+space", true));
    } else {
        if (GetParam().portal) {
            // A facility that fell back to the key grab must not have called the portal.
            EXPECT_EQ(calls(), Calls{});
        }
        run_while_spinning("xdotool key ctrl+space");
    }
    EXPECT_TRUE(spin_until([&] { return pressed == 1; }));
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, FacilityChoice,
    testing::Values(Session{"wayland-0", "wayland", std::vector<std::string>{}, true},
                    Session{nullptr, "wayland", std::vector<std::string>{}, true},
                    Session{"wayland-0", nullptr, std::vector<std::string>{}, true},
                    Session{"wayland-0", "wayland", std::vector<std::string>{"--without-shortcuts"}, false},
                    Session{"wayland-0", "wayland", std::nullopt, false},
                    Session{nullptr, "x11", std::vector<std::string>{}, false},
                    Session{nullptr, nullptr, std::vector<std::string>{}, false}));

}  // namespace

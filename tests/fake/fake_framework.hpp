/*
 * One Recorder, owned by FakeApp, is shared by reference with every fake window and facility, so a
 * test reads a single ordered log across windows, autostart, shortcuts and tray. Each mutating
 * call records its entry first and changes the fake's public state only when the recorder returned
 * no failure; each query records and then answers from those fields. The outcome helpers turn a
 * recorded failure into an unexpected Result. FakeApp keeps its windows in a mutex-guarded map of
 * shared pointers, and get_window gives null for a label that was never added or was removed.
 */
#pragma once

// An in-memory stand-in for the framework, for unit tests of the shell's logic. Every operation
// that runs is appended to one log, in order ("widget.show", "autostart.enable", ...); any
// operation can be told to fail with `fail(op, text)`, where `op` is the log entry up to its first
// blank. Windows exist only when added, so a test can leave one out.

#include "framework/app.hpp"

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fake {

using framework::Result;

class Recorder {
public:
    // Records the operation and returns the failure it was told to give, if any.
    std::optional<framework::Error> record(const std::string& entry) {
        std::lock_guard lock(mutex_);
        // Logged before the failure lookup, so failing calls still appear in the log.
        log_.push_back(entry);
        // The failure key is the entry up to its first blank: for "shortcut.register Ctrl+F9" it
        // is "shortcut.register"; an entry with no blank is its own key.
        auto it = failures_.find(entry.substr(0, entry.find(' ')));
        if (it == failures_.end()) return std::nullopt;
        return framework::Error(it->second);
    }
    void fail(std::string op, std::string text) {
        std::lock_guard lock(mutex_);
        // A later fail for the same op replaces the earlier text, which lasts until heal.
        failures_[std::move(op)] = std::move(text);
    }
    void heal(const std::string& op) {
        std::lock_guard lock(mutex_);
        failures_.erase(op);
    }
    std::vector<std::string> log() const {
        std::lock_guard lock(mutex_);
        // Returns a copy, so the caller's vector does not change with later records.
        return log_;
    }
    void clear_log() {
        std::lock_guard lock(mutex_);
        log_.clear();
    }

private:
    // mutable so that the const log() can lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> log_;
    std::map<std::string, std::string> failures_;
};

// Builds a Result from a recorded failure: the error if there is one, otherwise the value.
template <class T>
Result<T> outcome(std::optional<framework::Error> failure, T value) {
    if (failure) return std::unexpected(std::move(*failure));
    return value;
}
inline Result<void> outcome(std::optional<framework::Error> failure) {
    if (failure) return std::unexpected(std::move(*failure));
    return {};
}

// Text of a shortcut in the fake facility's grammar: Ctrl, Alt, Shift, Super, then the key.
inline std::string shortcut_text(const framework::Shortcut& s) {
    // Modifiers come out in a fixed order, Ctrl, Alt, Shift, Super, whatever order the text had:
    // kShift|kCtrl with key A gives "Ctrl+Shift+A".
    std::string text;
    if (s.modifiers & framework::kCtrl) text += "Ctrl+";
    if (s.modifiers & framework::kAlt) text += "Alt+";
    if (s.modifiers & framework::kShift) text += "Shift+";
    if (s.modifiers & framework::kSuper) text += "Super+";
    return text + s.key;
}

class FakeApp;

// Its state is what the queries answer; the operations change it as a window would.
class FakeWindow : public framework::Window {
public:
    // The window keeps references to the app and the recorder, which must outlive it.
    FakeWindow(FakeApp& app, Recorder& recorder, std::string label) : app_(app), rec_(recorder), label_(std::move(label)) {}

    bool visible = false;
    bool maximized = false;
    bool minimized = false;
    bool focused = false;
    bool ignore_cursor_events = false;
    framework::PhysicalPosition position;
    double scale = 1.0;
    std::optional<framework::Monitor> primary;
    std::optional<framework::Monitor> current;
    std::vector<framework::Monitor> monitors;

    const std::string& label() const override { return label_; }
    framework::App& app() override;

    Result<void> show() override { return act("show", [&] { visible = true; }); }
    Result<void> hide() override { return act("hide", [&] { visible = false; }); }
    Result<void> set_focus() override { return act("set_focus", [&] { focused = true; }); }
    Result<void> center() override { return act("center", [] {}); }
    Result<void> minimize() override { return act("minimize", [&] { minimized = true; }); }
    Result<void> unminimize() override { return act("unminimize", [&] { minimized = false; }); }
    Result<void> maximize() override { return act("maximize", [&] { maximized = true; }); }
    Result<void> unmaximize() override { return act("unmaximize", [&] { maximized = false; }); }
    Result<void> start_dragging() override { return act("start_dragging", [] {}); }
    // The log entry carries the coordinates, so a failure is set on "label.set_position", not on
    // the full entry.
    Result<void> set_position(framework::PhysicalPosition p) override {
        return act("set_position " + std::to_string(p.x) + "," + std::to_string(p.y), [&] { position = p; });
    }
    Result<void> set_ignore_cursor_events(bool ignore) override {
        return act(std::string("set_ignore_cursor_events ") + (ignore ? "true" : "false"),
                   [&] { ignore_cursor_events = ignore; });
    }
    Result<void> reload() override { return act("reload", [] {}); }

    // Queries are logged as well, and a configured failure returns the error in place of the
    // field.
    Result<bool> is_visible() override { return outcome(rec_.record(label_ + ".is_visible"), visible); }
    Result<bool> is_maximized() override { return outcome(rec_.record(label_ + ".is_maximized"), maximized); }
    Result<framework::PhysicalPosition> outer_position() override {
        return outcome(rec_.record(label_ + ".outer_position"), position);
    }
    Result<double> scale_factor() override { return outcome(rec_.record(label_ + ".scale_factor"), scale); }
    Result<std::optional<framework::Monitor>> primary_monitor() override {
        return outcome(rec_.record(label_ + ".primary_monitor"), primary);
    }
    Result<std::optional<framework::Monitor>> current_monitor() override {
        return outcome(rec_.record(label_ + ".current_monitor"), current);
    }
    Result<std::vector<framework::Monitor>> available_monitors() override {
        return outcome(rec_.record(label_ + ".available_monitors"), monitors);
    }

private:
    template <class F>
    Result<void> act(const std::string& op, F change) {
        // The entry is prefixed with the label, as in "widget.show", which is also the key that
        // fail uses.
        auto failure = rec_.record(label_ + "." + op);
        // State changes only when no failure was configured.
        if (!failure) change();
        return outcome(std::move(failure));
    }

    FakeApp& app_;
    Recorder& rec_;
    std::string label_;
};

class FakeAutostart : public framework::Autostart {
public:
    explicit FakeAutostart(Recorder& recorder) : rec_(recorder) {}
    bool enabled = false;

    Result<bool> is_enabled() override { return outcome(rec_.record("autostart.is_enabled"), enabled); }
    Result<void> enable() override { return set("autostart.enable", true); }
    Result<void> disable() override { return set("autostart.disable", false); }

private:
    Result<void> set(const std::string& op, bool on) {
        auto failure = rec_.record(op);
        if (!failure) enabled = on;
        return outcome(std::move(failure));
    }
    Recorder& rec_;
};

// Parses "Mod+...+Key" with the modifiers Ctrl, Alt, Shift, Super exactly as written and a key that
// is one letter, digit or punctuation character, or a named key (Space, Enter, F1-F24, ...).
class FakeGlobalShortcut : public framework::GlobalShortcut {
public:
    explicit FakeGlobalShortcut(Recorder& recorder) : rec_(recorder) {}

    // Live registrations keyed by shortcut; a test fires them with trigger.
    std::map<framework::Shortcut, framework::ShortcutHandler> registered;

    Result<framework::Shortcut> parse(std::string_view text) override {
        framework::Shortcut s;
        std::string_view rest = text;
        while (true) {
            // Walks the text one plus sign at a time: "Ctrl+Shift+F9" sets kCtrl, then kShift, and
            // ends on the key F9.
            const auto plus = rest.find('+');
            const std::string_view part = rest.substr(0, plus);
            // An empty part rejects a leading, trailing or doubled plus, such as "Ctrl+" or "+A".
            if (part.empty()) return framework::fail("empty part in shortcut");
            if (plus == std::string_view::npos) {
                if (!known_key(part)) return framework::fail("unknown key " + std::string(part));
                s.key = std::string(part);
                return s;
            }
            const auto bit = modifier(part);
            if (!bit) return framework::fail("unknown modifier " + std::string(part));
            // A repeated modifier just sets the same bit again.
            s.modifiers |= *bit;
            rest.remove_prefix(plus + 1);
        }
    }

    Result<void> register_shortcut(const framework::Shortcut& s, framework::ShortcutHandler handler) override {
        auto failure = rec_.record("shortcut.register " + shortcut_text(s));
        // A configured failure wins over the duplicate check, and the attempt is logged either
        // way.
        if (failure) return outcome(std::move(failure));
        if (registered.contains(s)) return framework::fail(shortcut_text(s) + " is already registered");
        registered.emplace(s, std::move(handler));
        return {};
    }

    Result<void> unregister(const framework::Shortcut& s) override {
        auto failure = rec_.record("shortcut.unregister " + shortcut_text(s));
        if (failure) return outcome(std::move(failure));
        // erase returns 0 for a shortcut never registered or already removed.
        if (registered.erase(s) == 0) return framework::fail(shortcut_text(s) + " is not registered");
        return {};
    }

    // Reports a press or a release of a registered shortcut to its handler; false if none.
    bool trigger(const framework::Shortcut& s, framework::ShortcutState state) {
        auto it = registered.find(s);
        if (it == registered.end()) return false;
        // The handler is copied out of the map first, so it stays valid if it unregisters its own
        // shortcut.
        auto handler = it->second;
        handler(s, framework::ShortcutEvent{s, state});
        return true;
    }

private:
    static std::optional<std::uint8_t> modifier(std::string_view name) {
        if (name == "Ctrl") return framework::kCtrl;
        if (name == "Alt") return framework::kAlt;
        if (name == "Shift") return framework::kShift;
        if (name == "Super") return framework::kSuper;
        return std::nullopt;
    }
    static bool known_key(std::string_view key) {
        // A single character must be printable and not a blank.
        if (key.size() == 1) return std::isgraph(static_cast<unsigned char>(key[0])) != 0;
        for (auto named : {"Space", "Enter", "Tab", "Escape", "Backspace", "Delete", "Insert", "Home", "End",
                           "PageUp", "PageDown", "Up", "Down", "Left", "Right"})
            if (key == named) return true;
        // For F keys, "F9" reads 9 and matches; "F0", "F25", "F09" and "F" fail, the last two
        // because the digits differ from the number read or the number is 0.
        if (key.size() <= 3 && key[0] == 'F') {
            const int n = std::atoi(std::string(key.substr(1)).c_str());
            return n >= 1 && n <= 24 && std::to_string(n) == key.substr(1);
        }
        return false;
    }
    Recorder& rec_;
};

class FakeTray : public framework::Tray {
public:
    explicit FakeTray(Recorder& recorder) : rec_(recorder) {}

    std::optional<framework::TrayIconOptions> icon;  // the icon built, if any

    Result<framework::MenuItem> new_menu_item(std::string id, std::string text, bool enabled) override {
        return outcome(rec_.record("tray.new_menu_item " + id), framework::MenuItem{id, std::move(text), enabled});
    }
    Result<framework::Menu> new_menu(std::vector<framework::MenuItem> items) override {
        return outcome(rec_.record("tray.new_menu"), framework::Menu{std::move(items)});
    }
    Result<void> new_icon(framework::TrayIconOptions options) override {
        auto failure = rec_.record("tray.new_icon");
        // The options are kept only on success, so a failed new_icon leaves no icon.
        if (!failure) icon = std::move(options);
        return outcome(std::move(failure));
    }

private:
    Recorder& rec_;
};

class FakeApp : public framework::App {
public:
    // Declared before the facilities, so it is built before they take a reference to it.
    Recorder recorder;
    FakeAutostart autostart_facility{recorder};
    FakeGlobalShortcut shortcut_facility{recorder};
    FakeTray tray_facility{recorder};
    // A test can reset this to make app_data_dir fail.
    std::optional<std::filesystem::path> data_dir = std::filesystem::path("/tmp/fake-app-data");
    std::optional<int> exit_code;
    // A 32 by 32 image of 4096 bytes, four per pixel.
    framework::Icon icon{32, 32, std::vector<std::uint8_t>(32 * 32 * 4, 0xff)};

    FakeWindow& add_window(const std::string& label) {
        // Shared pointers let a window handed out by get_window outlive remove_window; adding a
        // label again replaces the old window.
        auto window = std::make_shared<FakeWindow>(*this, recorder, label);
        std::lock_guard lock(mutex_);
        windows_[label] = window;
        return *window;
    }
    void remove_window(const std::string& label) {
        std::lock_guard lock(mutex_);
        windows_.erase(label);
    }
    FakeWindow& window(const std::string& label) {
        std::lock_guard lock(mutex_);
        // at throws when the label is not present.
        return *windows_.at(label);
    }

    void fail(std::string op, std::string text) { recorder.fail(std::move(op), std::move(text)); }
    void heal(const std::string& op) { recorder.heal(op); }
    std::vector<std::string> log() const { return recorder.log(); }
    void clear_log() { recorder.clear_log(); }

    std::shared_ptr<framework::Window> get_window(std::string_view label) override {
        std::lock_guard lock(mutex_);
        auto it = windows_.find(std::string(label));
        if (it == windows_.end()) return nullptr;
        return it->second;
    }
    Result<void> emit(std::string_view event, const nlohmann::json& payload) override {
        // The payload is logged as its JSON dump after the event name.
        return outcome(recorder.record("emit " + std::string(event) + " " + payload.dump()));
    }
    Result<std::filesystem::path> app_data_dir() override {
        auto failure = recorder.record("app_data_dir");
        // With no data folder the call fails even when no failure was configured, and it carries
        // an empty path.
        if (!failure && !data_dir) failure = framework::Error("no data folder");
        return outcome(std::move(failure), data_dir.value_or(std::filesystem::path{}));
    }
    void exit(int code) override {
        // Only recorded and remembered: the process keeps running, and a configured failure has no
        // effect.
        recorder.record("exit " + std::to_string(code));
        exit_code = code;
    }
    const framework::Icon& default_window_icon() const override { return icon; }
    framework::Autostart& autostart() override { return autostart_facility; }
    framework::GlobalShortcut& global_shortcut() override { return shortcut_facility; }
    framework::Tray& tray() override { return tray_facility; }

private:
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<FakeWindow>> windows_;
};

// Defined after FakeApp so that the conversion to framework::App& sees a complete type.
inline framework::App& FakeWindow::app() { return app_; }

}  // namespace fake

#include "framework/gtk/desktop_entry.hpp"

namespace framework::gtk {
namespace {

constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";

// One Exec argument: "%" doubled (field codes are expanded anywhere), quoted when it holds a
// reserved character, with " ` $ \ escaped inside the quotes.
std::string exec_argument(std::string_view argument) {
    const bool quote = argument.empty() || argument.find_first_of(reserved) != std::string_view::npos;
    std::string out;
    if (quote) out += '"';
    for (const char c : argument) {
        if (c == '%') {
            out += "%%";
            continue;
        }
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
        out += c;
    }
    if (quote) out += '"';
    return out;
}

// The string-value escapes of a key file, applied over the Exec quoting.
std::string key_file_value(std::string_view value) {
    std::string out;
    for (const char c : value) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

std::string autostart_entry_text(std::string_view name, std::string_view program,
                                 const std::vector<std::string>& arguments) {
    std::string exec = exec_argument(program);
    for (const auto& argument : arguments) exec += ' ' + exec_argument(argument);
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Version=1.0\n"
           "Name=" + key_file_value(name) + "\n"
           "Exec=" + key_file_value(exec) + "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

}  // namespace framework::gtk

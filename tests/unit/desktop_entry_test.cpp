/*
 * Checks autostart_entry_text, which renders a desktop autostart entry for a program path and its
 * arguments. One test pins the whole text. A table pins only the Exec line, where reserved
 * characters are quoted and escaped and the result is escaped again as a key-file string. A round
 * trip loads the text with GLib's key-file parser and splits Exec with g_shell_parse_argv,
 * expecting exactly the program path and its single argument back.
 */
#include "framework/gtk/desktop_entry.hpp"

#include <glib.h>
#include <gtest/gtest.h>

namespace {

// A path with a blank is wrapped in double quotes so that it stays one word, and the fixed keys
// follow in this order.
TEST(AutostartEntry, QuotesAPathWithBlanks) {
    EXPECT_EQ(framework::gtk::autostart_entry_text("Brindlet", "/opt/My Apps/brindlet", {"--minimized"}),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Version=1.0\n"
              "Name=Brindlet\n"
              "Exec=\"/opt/My Apps/brindlet\" --minimized\n"
              "Terminal=false\n"
              "X-GNOME-Autostart-enabled=true\n");
}

struct ExecCase {
    const char* program;
    const char* exec_line;
};

class ExecQuoting : public testing::TestWithParam<ExecCase> {};

TEST_P(ExecQuoting, EscapesReservedCharactersThenKeyFileEscapes) {
    const auto text = framework::gtk::autostart_entry_text("Brindlet", GetParam().program, {"--minimized"});
    // Slices from just after the newline before "Exec=" up to the next newline, giving the Exec
    // line without its terminator.
    const auto start = text.find("\nExec=") + 1;
    EXPECT_EQ(text.substr(start, text.find('\n', start) - start), GetParam().exec_line);
}

// A plain path is left unquoted, and % is doubled because it starts a field code. A single quote
// or ; needs only the double quotes. A newline in the path becomes the two characters backslash
// and n, the key file's escape.
INSTANTIATE_TEST_SUITE_P(
    Table, ExecQuoting,
    testing::Values(ExecCase{"/usr/bin/brindlet", "Exec=/usr/bin/brindlet --minimized"},
                    ExecCase{"/opt/100%/brindlet", "Exec=/opt/100%%/brindlet --minimized"},
                    // The quoting's backslashes are doubled again by the key file's own escapes.
                    ExecCase{"/opt/a$b`c\"d/x", R"(Exec="/opt/a\\$b\\`c\\"d/x" --minimized)"},
                    ExecCase{"/opt/a\\b", R"(Exec="/opt/a\\\\b" --minimized)"},
                    ExecCase{"/opt/it's;here", R"(Exec="/opt/it's;here" --minimized)"},
                    ExecCase{"/opt/line\nbreak", R"(Exec="/opt/line\nbreak" --minimized)"}));

// What a desktop reads back: the key file's string value, then the Exec line split into words.
std::vector<std::string> exec_words(const std::string& entry) {
    // Loading the key file undoes its string escapes, and g_shell_parse_argv undoes the quoting.
    // If either step fails, words stays empty and the comparison fails.
    GKeyFile* file = g_key_file_new();
    std::vector<std::string> words;
    if (g_key_file_load_from_data(file, entry.data(), entry.size(), G_KEY_FILE_NONE, nullptr)) {
        gchar* exec = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr);
        gchar** argv = nullptr;
        if (exec != nullptr && g_shell_parse_argv(exec, nullptr, &argv, nullptr))
            for (gchar** word = argv; *word != nullptr; ++word) words.emplace_back(*word);
        // g_strfreev and g_free accept null, so these calls run whether or not parsing succeeded.
        g_strfreev(argv);
        g_free(exec);
    }
    g_key_file_free(file);
    return words;
}

class ExecRoundTrip : public testing::TestWithParam<std::string> {};

TEST_P(ExecRoundTrip, ReadsBackAsTheProgramAndItsArgument) {
    const auto entry = framework::gtk::autostart_entry_text("Brindlet", GetParam(), {"--minimized"});
    EXPECT_EQ(exec_words(entry), (std::vector<std::string>{GetParam(), "--minimized"})) << entry;
}

// Includes a tab and shell metacharacters, which the quoting must keep literal through both
// unescaping steps.
INSTANTIATE_TEST_SUITE_P(Paths, ExecRoundTrip,
                         testing::Values("/usr/bin/brindlet", "/opt/My Apps/brindlet", "/opt/a$b`c\"d/x",
                                         "/opt/a\\b", "/opt/it's;here", "/opt/line\nbreak", "/opt/tab\there",
                                         "/opt/(x) & <y> | ~z ? * #"));

}  // namespace

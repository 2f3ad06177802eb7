#include "shell/shortcut.hpp"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char* received;
    const char* rewritten;
};

class ShortcutText : public testing::TestWithParam<TextCase> {};

TEST_P(ShortcutText, DropsBlanksThenRewritesModifierAliases) {
    EXPECT_EQ(shell::with_modifier_aliases_rewritten(shell::without_blanks(GetParam().received)),
              GetParam().rewritten);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShortcutText,
    testing::Values(TextCase{"Ctrl + Space", "Ctrl+Space"}, TextCase{"Option+Space", "Alt+Space"},
                    TextCase{"Cmd+Alt+P", "Super+Alt+P"}, TextCase{"control+k", "Ctrl+k"},
                    TextCase{"Command+Shift+K", "Super+Shift+K"}, TextCase{"option+cmd+X", "Alt+Super+X"},
                    // Not in the list: left as they are.
                    TextCase{"OPTION+CMD+CONTROL+Opt", "OPTION+CMD+CONTROL+Opt"},
                    // No word boundaries: the rewrite runs inside longer words too.
                    TextCase{"Optional+Cmdx", "Altal+Superx"},
                    // Only U+0020 is a blank.
                    TextCase{"Ctrl\t+\u00a0K", "Ctrl\t+\u00a0K"}, TextCase{"", ""}, TextCase{"   ", ""},
                    TextCase{" + ", "+"}));

}  // namespace

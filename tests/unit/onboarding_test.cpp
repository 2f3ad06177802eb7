/*
 * Table test for onboarding_requested, which decides from the command-line arguments and an
 * optional environment-variable value whether onboarding should start.
 */
#include "shell/onboarding.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// variable is nullopt when the variable is unset, which differs from the empty-string row.
struct OnboardCase {
    const char* name;
    std::vector<std::string> arguments;
    std::optional<std::string> variable;
    bool requested;
};

class OnboardingRule : public testing::TestWithParam<OnboardCase> {};

TEST_P(OnboardingRule, MatchesWholeWordsAndExactValues) {
    EXPECT_EQ(shell::onboarding_requested(GetParam().arguments, GetParam().variable), GetParam().requested);
}

const std::string program = "/usr/bin/brindlet";
const std::string not_utf8 = "\xff\xfe";

// Any argument equal to "onboard", with two, one or no leading dashes, turns onboarding on, even
// the first argument. A different case, an =value suffix or invalid UTF-8 does not match, but an
// invalid argument does not stop a later one from matching. The variable counts only when it is
// exactly "1" or "true". A matching argument wins even when the variable says "0", and no
// arguments with no variable gives false.
INSTANTIATE_TEST_SUITE_P(
    Table, OnboardingRule,
    testing::Values(
        OnboardCase{"double_dash", {program, "--onboard"}, std::nullopt, true},
        OnboardCase{"single_dash", {program, "-onboard"}, std::nullopt, true},
        OnboardCase{"bare_word_after_others", {program, "--minimized", "x", "onboard"}, std::nullopt, true},
        OnboardCase{"program_path_counts", {"onboard"}, std::nullopt, true},
        OnboardCase{"minimized_only", {program, "--minimized"}, std::nullopt, false},
        OnboardCase{"other_case", {program, "--Onboard"}, std::nullopt, false},
        OnboardCase{"with_value", {program, "--onboard=1"}, std::nullopt, false},
        OnboardCase{"not_utf8_argument", {program, not_utf8}, std::nullopt, false},
        OnboardCase{"not_utf8_argument_then_word", {program, not_utf8, "onboard"}, std::nullopt, true},
        OnboardCase{"variable_one", {program}, "1", true},
        OnboardCase{"variable_true", {program}, "true", true},
        OnboardCase{"variable_zero", {program}, "0", false},
        OnboardCase{"variable_upper_true", {program}, "TRUE", false},
        OnboardCase{"variable_title_true", {program}, "True", false},
        OnboardCase{"variable_yes", {program}, "yes", false},
        OnboardCase{"variable_empty", {program}, "", false},
        OnboardCase{"variable_leading_blank", {program}, " 1", false},
        OnboardCase{"variable_not_utf8", {program}, not_utf8, false},
        OnboardCase{"argument_wins_over_variable", {program, "onboard"}, "0", true},
        OnboardCase{"nothing_at_all", {}, std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

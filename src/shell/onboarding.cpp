/*
 * Decides whether the onboarding tour was asked for, from the command-line arguments, an
 * environment variable, or a handover flag set by a later start.
 */
#include "shell/onboarding.hpp"

#include "platform/process.hpp"
#include "shell/flags.hpp"

#include <algorithm>

namespace shell {

bool onboarding_requested(std::span<const std::string> arguments, const std::optional<std::string>& variable) {
    const bool by_argument = std::ranges::any_of(arguments, [](const std::string& argument) {
        return argument == "onboard" || argument == "-onboard" || argument == "--onboard";
    });
    return by_argument || (variable && (*variable == "true" || *variable == "1"));
}

bool is_onboard_flag() {
    // The handover flag is checked first, so once it is set the arguments and environment are not
    // read.
    return ONBOARD_HANDED_OVER.load() ||
           onboarding_requested(platform::process_arguments(), platform::environment_variable("BRINDLET_ONBOARD"));
}

}  // namespace shell

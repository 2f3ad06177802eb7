#pragma once

#include <optional>
#include <span>
#include <string>

namespace shell {

// The onboarding rule on given inputs: an argument (program path included) that is exactly
// "onboard", "-onboard" or "--onboard", else BRINDLET_ONBOARD exactly "true" or "1". Bytes are
// compared as they are, so text that is not valid UTF-8 simply never matches.
bool onboarding_requested(std::span<const std::string> arguments, const std::optional<std::string>& variable);

// The same rule on this process's arguments and environment, read afresh at each call; true
// also once a later start has handed over its request for the tour.
bool is_onboard_flag();

}  // namespace shell

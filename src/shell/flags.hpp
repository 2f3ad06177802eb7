#pragma once

#include <atomic>
#include <cstdint>

namespace shell {

// What the widget page last reported; written by its commands, read by the click-through tracker
// in every pass. Plain relaxed atomics: the tracker reads both afresh each time.
inline std::atomic<bool> WIDGET_HAS_PET{true};
inline std::atomic<std::uint32_t> WIDGET_SCALE_PERCENT{100};

// Off until the start-up placement is done, so only later widget moves reach the position file.
inline std::atomic<bool> WIDGET_POSITION_TRACKING{false};

// On once a later start has asked for the tour: the onboarding switch answers as if this start
// had been asked.
inline std::atomic<bool> ONBOARD_HANDED_OVER{false};

}  // namespace shell

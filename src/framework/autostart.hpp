#pragma once

#include "framework/error.hpp"

namespace framework {

// Launch at login. The argument list of the start entry is fixed when the facility is
// registered with the application builder.
class Autostart {
public:
    virtual ~Autostart() = default;
    virtual Result<bool> is_enabled() = 0;
    virtual Result<void> enable() = 0;
    virtual Result<void> disable() = 0;
};

}  // namespace framework

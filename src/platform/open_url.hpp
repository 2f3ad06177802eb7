#pragma once

#include <string>

namespace platform {

// Whether the text is an absolute RFC 3986 URL (strict parse) whose scheme is http or https, in
// any letter case.
bool is_web_address(const std::string& text);

// Stand-in for the Windows shell's "open": hands the address to the desktop's default handler
// for its scheme as one argument, never through a shell. Result in the shell call's own terms:
// above 32 is success, 32 or less an error code (2 no handler found, 5 refused, 31 no handler
// for the scheme, 0 anything else). The handler's environment lacks the variables this program
// set for its own processes (`set_own_variable`).
unsigned open_with_default_handler(const std::string& address);

}  // namespace platform

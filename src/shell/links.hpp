#pragma once

#include <expected>
#include <string>

namespace shell {

// Opens an http or https address in the user's browser, without waiting for it. Anything else is
// refused; a refusal by the system gives "ShellExecute error code {n}".
std::expected<void, std::string> open_browser(const std::string& url);

}  // namespace shell

/*
 * Opens web addresses with the default handler after checking their scheme; a handler result above
 * 32 counts as success, and any other is reported as its code.
 */
#include "shell/links.hpp"

#include "platform/open_url.hpp"

namespace shell {

std::expected<void, std::string> open_browser(const std::string& url) {
    if (!platform::is_web_address(url)) return std::unexpected("Only http and https addresses can be opened");
    const unsigned result = platform::open_with_default_handler(url);
    if (result > 32) return {};
    return std::unexpected("ShellExecute error code " + std::to_string(result));
}

}  // namespace shell

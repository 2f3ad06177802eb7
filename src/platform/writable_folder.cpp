#include "platform/writable_folder.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace platform {

std::expected<void, std::string> make_writable_folder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return std::unexpected(error.message());
    // Permission bits do not stop root; only making a file shows what the folder allows.
    std::string probe = (folder / ".write-check-XXXXXX").string();
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) return std::unexpected(std::string(std::strerror(errno)));
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

}  // namespace platform

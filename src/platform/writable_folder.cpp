/*
 * Creates folders with owner-only permissions and proves that one can take a new file by making
 * and removing a probe file in it.
 */
#include "platform/writable_folder.hpp"

#include <glib/gstdio.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace platform {

std::expected<void, std::string> make_private_folder(const std::filesystem::path& folder) {
    // The 0700 mode applies only to folders made here; a folder that already exists is accepted as
    // it stands, so its mode is checked next.
    if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) return std::unexpected(std::string(std::strerror(errno)));
    namespace fs = std::filesystem;
    constexpr auto shared = fs::perms::group_all | fs::perms::others_all;
    std::error_code error;
    const auto mode = fs::status(folder, error).permissions();
    // Only the group and other bits are removed, and only when one is set.
    if (!error && (mode & shared) != fs::perms::none) fs::permissions(folder, shared, fs::perm_options::remove, error);
    if (error) return std::unexpected(error.message());
    return {};
}

std::expected<void, std::string> make_writable_folder(const std::filesystem::path& folder) {
    if (auto made = make_private_folder(folder); !made) return made;
    // Permission bits do not stop root; only making a file shows what the folder allows.
    std::string probe = (folder / ".write-check-XXXXXX").string();
    // mkostemp fills in the XXXXXX and creates the file exclusively, so an existing file is never
    // touched.
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) return std::unexpected(std::string(std::strerror(errno)));
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

}  // namespace platform

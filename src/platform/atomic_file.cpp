/*
 * Writes to a temporary sibling made by mkostemp, writes it fully, sets mode 0644, syncs, closes
 * and renames it over the target. A failure at any step removes the temporary and reports the
 * step, the path and the system's reason.
 */
#include "platform/atomic_file.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::string failure(std::string_view what, const std::filesystem::path& path, int error) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

}  // namespace

std::expected<void, std::string> write_file_atomically(const std::filesystem::path& path, std::string_view content) {
    // mkostemp replaces the six X's; the temporary sits in the target's folder so the rename stays
    // on one file system.
    std::string temp = path.string() + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return std::unexpected(failure("cannot create a temporary file beside", path, errno));

    auto abandon = [&](std::string_view what) {
        // errno is saved first because close and unlink may overwrite it.
        const int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return std::unexpected(failure(what, path, error));
    };

    for (std::size_t done = 0; done < content.size();) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            // An interrupted write is retried, and a short write goes on from `done`.
            if (errno == EINTR) continue;
            return abandon("cannot write");
        }
        done += static_cast<std::size_t>(n);
    }
    // mkstemp makes the file private; give it the mode an ordinary new file of the user gets.
    if (::fchmod(fd, 0644) != 0) return abandon("cannot set the mode of");
    if (::fsync(fd) != 0) return abandon("cannot flush");
    // Once close has failed, the descriptor is not closed again; only the temporary is removed.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return std::unexpected(failure("cannot close", path, error));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return std::unexpected(failure("cannot replace", path, error));
    }
    return {};
}

}  // namespace platform

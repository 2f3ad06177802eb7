#include "platform/single_instance.hpp"

#include <glib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

// The per-user folder the sockets go in. $XDG_RUNTIME_DIR is this user's alone by its contract;
// the temporary folder is everyone's, so the name there carries the user's id.
std::filesystem::path socket_folder(const std::string& name) {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && std::filesystem::path(runtime).is_absolute())
        return std::filesystem::path(runtime) / name;
    return std::filesystem::path(g_get_tmp_dir()) / (name + "-" + std::to_string(::geteuid()));
}

// Made when missing; one found there must be a folder (not a link) of this user's that nobody
// else may enter, or another user could answer this user's later starts. Unlike the data folder,
// a folder found open is refused, not tightened: it may not be this user's to tighten.
std::expected<void, std::string> claim_socket_folder(const std::filesystem::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::unexpected("cannot make " + folder.string() + ": " + std::strerror(errno));
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0)
        return std::unexpected("cannot read " + folder.string() + ": " + std::strerror(errno));
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
        return std::unexpected(folder.string() + " is not a folder of this user's alone");
    return {};
}

}  // namespace

std::expected<std::optional<InstanceLock>, std::string> InstanceLock::take(const std::filesystem::path& file) {
    // Close-on-exec: a child process (the web view's) would hold the lock on after the program ends.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return std::unexpected("cannot open " + file.string() + ": " + std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return InstanceLock(fd);
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return std::nullopt;
    return std::unexpected("cannot lock " + file.string() + ": " + std::strerror(error));
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool fits_socket_address(const std::filesystem::path& socket) {
    return socket.native().size() < sizeof(sockaddr_un::sun_path);
}

std::expected<std::filesystem::path, std::string> hand_over_socket(const std::filesystem::path& data_folder) {
    std::error_code error;
    const auto resolved = std::filesystem::canonical(data_folder, error);
    if (error) return std::unexpected("cannot resolve " + data_folder.string() + ": " + error.message());
    const auto folder = socket_folder(data_folder.filename().string());
    if (auto made = claim_socket_folder(folder); !made) return std::unexpected(made.error());
    const std::unique_ptr<gchar, decltype(&g_free)> hash(
        g_compute_checksum_for_string(G_CHECKSUM_SHA256, resolved.c_str(), -1), g_free);
    // Half the digest keeps the path short and still tells data folders apart.
    return folder / (std::string(hash.get(), 32) + ".sock");
}

bool knock(const std::filesystem::path& socket, std::string_view message) {
    if (!fits_socket_address(socket)) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socket.c_str(), socket.native().size());
    // Non-blocking: with the holder's queue full (it hangs, or is still starting) the knock fails
    // at once instead of waiting on it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    // The message is far smaller than a socket's buffer, so it is sent whole at once.
    const bool answered = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                          ::send(fd, message.data(), message.size(), MSG_NOSIGNAL) == ssize_t(message.size());
    ::close(fd);
    return answered;
}

}  // namespace platform

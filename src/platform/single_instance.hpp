#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// An advisory lock (flock) on a file, held until this object goes or the process ends. The kernel
// lets go of the lock however its holder ends, so a killed process never leaves it behind.
class InstanceLock {
public:
    // Takes the lock on `file`, made when missing, without waiting; nothing when another open
    // file holds it. The error names the file and the system's reason.
    static std::expected<std::optional<InstanceLock>, std::string> take(const std::filesystem::path& file);

    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&&) = delete;
    ~InstanceLock();

private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_;
};

// Whether the path fits a Unix socket address whole; longer ones would be cut short.
bool fits_socket_address(const std::filesystem::path& socket);

// Where the program holding `data_folder` listens for later starts, a path short enough for a
// socket address however deep the data folder lies: in a folder of this user's alone, named
// after the data folder's own name, in $XDG_RUNTIME_DIR (or, without it, `<name>-<uid>` in the
// temporary folder), made with mode 0700 when missing; the socket is named by a hash of the data
// folder's resolved path, so every start with that folder finds the same one. The error says
// why there is none (the folder is someone else's, or cannot be made).
std::expected<std::filesystem::path, std::string> hand_over_socket(const std::filesystem::path& data_folder);

// Connects to the Unix socket at `socket`, sends `message` and leaves at once. False when
// nothing listens there.
bool knock(const std::filesystem::path& socket, std::string_view message);

}  // namespace platform

#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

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

// Connects to the Unix socket at `socket` and leaves at once: the connection is the whole
// message. False when nothing listens there.
bool knock(const std::filesystem::path& socket);

}  // namespace platform

#pragma once

#include <expected>
#include <string>
#include <utility>

namespace framework {

// The failure of a framework operation; `display()` is the text shown to whoever asked.
struct Error {
    std::string message;

    explicit Error(std::string text) : message(std::move(text)) {}
    const std::string& display() const { return message; }
};

template <class T>
using Result = std::expected<T, Error>;

inline std::unexpected<Error> fail(std::string text) { return std::unexpected(Error(std::move(text))); }

}  // namespace framework

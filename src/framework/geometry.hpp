#pragma once

#include <cstdint>
#include <vector>

namespace framework {

// Physical pixels in virtual-screen coordinates.
struct PhysicalPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const PhysicalPosition&) const = default;
};

struct PhysicalSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const PhysicalSize&) const = default;
};

struct Monitor {
    PhysicalPosition position;
    PhysicalSize size;
    double scale_factor = 1.0;  // the monitor's DPI divided by 96
    bool operator==(const Monitor&) const = default;
};

// An image as 8-bit RGBA rows, top row first.
struct Icon {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

}  // namespace framework

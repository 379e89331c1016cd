#pragma once

#include <cstddef>
#include <cstdint>

// Plain geometry and pixel views shared by the display and the fonts.

namespace platform {

struct Point {
    int x = 0;
    int y = 0;
};

struct Size {
    int width = 0;
    int height = 0;
};

// Left and top inclusive, right and bottom exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A view of 24-bit pixels stored as B, G, R bytes. The game's images are
// stored bottom-up, so the view starts at the top row and steps by `pitch`
// bytes (negative for bottom-up memory) to the row below.
template <class Byte>
struct BasicPixelRows {
    Byte* top = nullptr;
    std::ptrdiff_t pitch = 0;
    int width = 0;
    int height = 0;

    Byte* row(int y) const { return top + pitch * y; }
};

using PixelRows = BasicPixelRows<std::uint8_t>;
using ConstPixelRows = BasicPixelRows<const std::uint8_t>;

// Fills the part of the rectangle that lies in the view with a 0xRRGGBB colour.
void FillRect(const PixelRows& target, int left, int top, int right, int bottom, int color);

} // namespace platform

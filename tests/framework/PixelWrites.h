#pragma once

#include "framework/image/OBitmap.h"

#include <cstddef>
#include <cstdint>

// Writing test pictures pixel by pixel, straight into an image's rows.
namespace fixtures {

// Stores the 0xRRGGBB colour at the pixel, as the image keeps it (blue first).
inline void SetPixel(OBitmap& image, int column, int row, int color) {
    std::uint8_t* p = image.Row(row) + std::ptrdiff_t{column} * 3;
    p[0] = static_cast<std::uint8_t>(color);
    p[1] = static_cast<std::uint8_t>(color >> 8);
    p[2] = static_cast<std::uint8_t>(color >> 16);
}

// A grey of one byte value in all three channels.
inline int Grey(int v) {
    return v * 0x010101;
}

} // namespace fixtures

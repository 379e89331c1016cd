/*
 * Fills a rectangle of a pixel view after clipping it to the view's bounds.
 */
#include "platform/Pixels.h"

#include <algorithm>

namespace platform {

void FillRect(const PixelRows& target, int left, int top, int right, int bottom, int color) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, target.width);
    bottom = std::min(bottom, target.height);
    // A rectangle wholly outside the view is empty after clipping, so nothing is written.
    for (int y = top; y < bottom; ++y) {
        std::uint8_t* pixel = target.row(y) + static_cast<std::ptrdiff_t>(left) * 3;
        for (int x = left; x < right; ++x, pixel += 3) {
            // Lowest byte first gives B, G, R: 0x112233 is stored as 0x33, 0x22, 0x11.
            pixel[0] = static_cast<std::uint8_t>(color);
            pixel[1] = static_cast<std::uint8_t>(color >> 8);
            pixel[2] = static_cast<std::uint8_t>(color >> 16);
        }
    }
}

} // namespace platform

/*
 * Copies a frame into window pixels through two lookup tables. The constructor asks the letterbox
 * once which frame column and row each shown window pixel takes; draw clips to the shown rectangle
 * and then only reads the tables, so a changed placement needs a new scaler.
 */
#include "platform/sdl/FrameScaler.h"

#include <algorithm>
#include <cstring>

namespace platform {

FrameScaler::FrameScaler(const Letterbox& placement) : placement_(placement) {
    const Rect& shown = placement.shown();
    for (int x = shown.left; x < shown.right; ++x) {
        columns_.push_back(placement.frameColumn(x));
    }
    for (int y = shown.top; y < shown.bottom; ++y) {
        rows_.push_back(placement.frameRow(y));
    }
}

void FrameScaler::draw(const Frame& frame, const Rect& area, std::uint32_t* target,
                       std::ptrdiff_t pitch) const {
    const Rect& shown = placement_.shown();
    const int left = std::max(area.left, shown.left);
    const int top = std::max(area.top, shown.top);
    const int right = std::min(area.right, shown.right);
    const int bottom = std::min(area.bottom, shown.bottom);
    // Nothing to draw, and the table lookups below would have no valid index.
    if (left >= right || top >= bottom) {
        return;
    }
    const auto rowOf = [&](int y) { return rows_[static_cast<std::size_t>(y - shown.top)]; };
    // The pitch counts bytes, so the step down is made on a byte pointer; the result already
    // stands at the clipped left edge.
    const auto targetRow = [&](int y) {
        return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(target) +
                                                pitch * y) +
               left;
    };
    const std::size_t rowBytes = static_cast<std::size_t>(right - left) * 4;
    const bool scaled = placement_.scaled();
    const int firstColumn = columns_[static_cast<std::size_t>(left - shown.left)];
    for (int y = top; y < bottom; ++y) {
        std::uint32_t* to = targetRow(y);
        // Scaled up, neighbouring window rows often show the same frame row.
        if (y > top && rowOf(y) == rowOf(y - 1)) {
            // y > top guarantees that this call has already written the row above.
            std::memcpy(to, targetRow(y - 1), rowBytes);
            continue;
        }
        const std::uint32_t* from =
            frame.pixels() + static_cast<std::ptrdiff_t>(rowOf(y)) * frame.width();
        if (!scaled) {
            // At the frame's own size neighbouring window columns show neighbouring frame columns,
            // so one copy serves the row.
            std::memcpy(to, from + firstColumn, rowBytes);
            continue;
        }
        for (int x = left; x < right; ++x) {
            *to++ = from[columns_[static_cast<std::size_t>(x - shown.left)]];
        }
    }
}

} // namespace platform

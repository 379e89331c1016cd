/*
 * Keeps a picture in memory together with a list of the areas changed in it. Filling and composing
 * write pixels and then pass the touched rectangle to markDirty, which merges it with listed areas
 * it overlaps; takeDirty hands the list over and leaves it empty. A new frame starts wholly dirty,
 * so the first takeDirty covers the entire picture.
 */
#include "platform/Frame.h"

#include <algorithm>
#include <numeric>

namespace platform {

namespace {

bool overlaps(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

Rect boundingBox(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

} // namespace

Frame::Frame(int width, int height, std::uint32_t color)
    : width_(width), height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), color) {
    markDirty({0, 0, width_, height_});
}

void Frame::fill(std::uint32_t color) {
    std::fill(pixels_.begin(), pixels_.end(), color);
    markDirty({0, 0, width_, height_});
}

void Frame::compose(const ConstPixelRows& image, const Rect& source, int x, int y) {
    if (image.top == nullptr) {
        return;
    }
    // Work in source coordinates: the part of the rectangle inside the image
    // whose destination lies inside the frame.
    const int dx = x - source.left;
    const int dy = y - source.top;
    // A destination column sx + dx must be at least 0, hence the -dx: with x = -5 and source.left
    // = 10, dx is -15 and copying starts at source column 15.
    const int left = std::max({source.left, 0, -dx});
    const int top = std::max({source.top, 0, -dy});
    const int right = std::min({source.right, image.width, width_ - dx});
    const int bottom = std::min({source.bottom, image.height, height_ - dy});
    if (left >= right || top >= bottom) {
        return;
    }
    for (int sy = top; sy < bottom; ++sy) {
        const std::uint8_t* from = image.row(sy) + static_cast<std::ptrdiff_t>(left) * 3;
        std::uint32_t* to = &pixels_[index(left + dx, sy + dy)];
        // B, G, R bytes become one 0x00RRGGBB value: 0x10, 0x20, 0x30 give 0x302010.
        for (int sx = left; sx < right; ++sx, from += 3) {
            *to++ = static_cast<std::uint32_t>(from[0]) | static_cast<std::uint32_t>(from[1]) << 8 |
                    static_cast<std::uint32_t>(from[2]) << 16;
        }
    }
    markDirty({left + dx, top + dy, right + dx, bottom + dy});
}

std::vector<Rect> Frame::takeDirty() {
    std::vector<Rect> dirty;
    dirty.swap(dirty_);
    return dirty;
}

void Frame::markDirty(const Rect& area) {
    Rect merged = area;
    auto kept = dirty_.begin();
    // Entries that stay are moved down in place, as kept never passes the entry being read. They
    // are not tested again when merged grows later in the pass, so listed areas may still overlap.
    for (const Rect& entry : dirty_) {
        if (overlaps(entry, merged)) {
            merged = boundingBox(merged, entry);
        } else {
            *kept++ = entry;
        }
    }
    dirty_.erase(kept, dirty_.end());
    dirty_.push_back(merged);
    // The 65th area collapses the list into one box around them all.
    if (dirty_.size() > MaxDirtyAreas) {
        const Rect all =
            std::accumulate(dirty_.begin() + 1, dirty_.end(), dirty_.front(), boundingBox);
        dirty_.assign(1, all);
    }
}

} // namespace platform

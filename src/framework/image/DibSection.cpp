/*
 * Makes zeroed 24-bit pixel memory and hands its columns to images from left to right. Create has
 * to succeed before AllocRegion can place anything. A placement moves nextX and raises users, the
 * count that ReleaseRegion lowers.
 */
#include "framework/image/DibSection.h"

#include "framework/image/OBitmap.h"

#include <new>

namespace {

std::int64_t RowBytes(int width) {
    // Rounds the row up to whole 32-bit units: width 5 is 120 bits, (120 + 31) / 32 = 4 units, so
    // 16 bytes.
    return (24 * std::int64_t{width} + 31) / 32 * 4;
}

std::int64_t TotalBytes(int width, int height) {
    return RowBytes(width) * (std::int64_t{height} + 1);
}

} // namespace

bool DibSection::SizeAllowed(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxDimension && height <= kMaxDimension &&
           TotalBytes(width, height) <= kMaxBytes;
}

bool DibSection::Create(int w, int h) {
    this->width = w;
    this->height = h;
    bits.clear();
    if (!SizeAllowed(w, h)) {
        return false;
    }
    const std::int64_t rowBytes = RowBytes(w);
    const std::int64_t total = TotalBytes(w, h);
    try {
        bits.assign(static_cast<std::size_t>(total), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    stride = static_cast<int>(rowBytes);
    return true;
}

bool DibSection::CreateFor(const OBitmap& image) {
    return Create(image.Width(), image.Height());
}

bool DibSection::AllocRegion(OBitmap& image) {
    // A region that ran past the strip would write outside its memory, so an
    // image that does not fit gets no pixels instead.
    const std::int64_t right = std::int64_t{nextX} + image.Width();
    if (!HasMemory() || image.Width() < 0 || image.Height() < 0 || right > width ||
        image.Height() > height) {
        return false;
    }
    // The strip pointer is left to the caller, which sets it once this has succeeded.
    image.pixels->stripX = nextX;
    nextX = static_cast<int>(right);
    ++users;
    return true;
}

void DibSection::ReleaseRegion(const OBitmap&) {
    // nextX stays where it is, so the freed columns are not handed out again.
    --users;
}

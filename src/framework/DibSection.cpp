/*
 * Sets up the memory of a pixel strip and hands out regions of it to images side by side, from
 * left to right. Create must succeed before AllocRegion can place an image.
 */
#include "framework/DibSection.h"

#include "framework/OBitmap.h"

#include <new>

bool DibSection::Create(int width, int height) {
    this->width = width;
    this->height = height;
    bits.clear();
    if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension) {
        return false;
    }
    // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and get 16.
    const std::int64_t rowBytes = (24 * std::int64_t{width} + 31) / 32 * 4;
    const std::int64_t total = rowBytes * (std::int64_t{height} + 1);
    if (total > kMaxBytes) {
        return false;
    }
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
    image.pixels->stripX = nextX;
    nextX = static_cast<int>(right);
    ++users;
    return true;
}

// Only the count drops; nextX stays, so the freed columns are not handed out again.
void DibSection::ReleaseRegion(const OBitmap&) {
    --users;
}

/*
 * Creates, shares, fills and draws 24-bit images whose pixels lie in a DibSection. An OBitmap
 * reaches its pixels through a record that counts its extra users; Create and ShareFrom first let
 * go of the old record, then attach another. Fill and Blit clip in inclusive 64-bit spans and find
 * memory through Row, which turns top-down row numbers into the bottom-up layout. Blit then picks
 * one row routine according to the source's transparency plane, alpha level and colour key.
 */
#include "framework/image/OBitmap.h"

#include "framework/image/DibSection.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// A column or row range, inclusive at both ends; empty when first > last.
struct Span {
    // 64 bits wide, so that adding a draw position to an int edge cannot overflow.
    std::int64_t first;
    std::int64_t last;
    bool Empty() const { return first > last; }
};

// Cuts from..to down to 0..size-1. A range wholly outside comes back with first > last: 12..15 in
// size 10 gives 12..9, which is empty.
Span ClipSpan(std::int64_t from, std::int64_t to, int size) {
    return {std::max<std::int64_t>(from, 0), std::min<std::int64_t>(to, std::int64_t{size} - 1)};
}

int ReadPixel(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16;
}

void WritePixel(std::uint8_t* p, int color) {
    p[0] = static_cast<std::uint8_t>(color);
    p[1] = static_cast<std::uint8_t>(color >> 8);
    p[2] = static_cast<std::uint8_t>(color >> 16);
}

// t is the weight of the target in 256ths. The shift of a negative difference
// rounds toward minus infinity, which the stored pictures were made with.
std::uint8_t Blend(int s, int d, int t) {
    // With s 10, d 9 and t 1 the product -1 shifts to -1 and the result is 9; rounding toward zero
    // would give 10.
    return static_cast<std::uint8_t>(s + (((d - s) * t) >> 8));
}

void BlendPixel(const std::uint8_t* s, std::uint8_t* d, int t) {
    d[0] = Blend(s[0], d[0], t);
    d[1] = Blend(s[1], d[1], t);
    d[2] = Blend(s[2], d[2], t);
}

void CopyPixel(const std::uint8_t* s, std::uint8_t* d) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
}

// One row of a blit: `count` pixels from s to d. `plane` is the source's
// transparency plane for the same pixels, or null.
void PlaneRow(const std::uint8_t* s, std::uint8_t* d, const std::uint8_t* plane, int count,
              int level) {
    for (int i = 0; i < count; ++i, s += 3, d += 3) {
        // Plane value and level add up: 200 + 60 = 260 leaves the target untouched, as does 255.
        const int t = plane[i] + level;
        if (t == 0) {
            CopyPixel(s, d);
        } else if (t < 255) {
            BlendPixel(s, d, t);
        }
    }
}

// A pixel read as four bytes with the fourth masked off: one load instead of
// three. Every image's memory has a spare row, so the fourth byte of the
// last pixel is still inside it.
int ReadPixelWide(const std::uint8_t* p) {
    std::uint32_t word;
    // Pixels start at multiples of 3 bytes, so the word may be unaligned; memcpy allows that where
    // a cast pointer would not.
    std::memcpy(&word, p, sizeof word);
    return static_cast<int>(word & 0xFFFFFF);
}

void KeyedCopyRow(const std::uint8_t* s, std::uint8_t* d, int count, int key) {
    for (int i = 0; i < count; ++i, s += 3, d += 3) {
        if (ReadPixelWide(s) != key) {
            CopyPixel(s, d);
        }
    }
}

void KeyedBlendRow(const std::uint8_t* s, std::uint8_t* d, int count, int key, int level) {
    for (int i = 0; i < count; ++i, s += 3, d += 3) {
        // A key of -1 equals no pixel value, so an image without a key is blended in full.
        if (ReadPixel(s) != key) {
            BlendPixel(s, d, level);
        }
    }
}

} // namespace

OBitmap::OBitmap() {
    Reset();
}

OBitmap::OBitmap(int width, int height, DibSection* shared) {
    Reset();
    Create(width, height, -1, shared);
}

OBitmap::OBitmap(const OBitmap* source) {
    // ShareFrom releases a record before taking the other, so there must be one; with a null
    // source this blank record simply stays.
    Reset();
    ShareFrom(source);
}

OBitmap::~OBitmap() {
    ReleasePixels();
}

void OBitmap::Reset() {
    // Overwrites the pointer without releasing it, so this belongs in constructors, before a
    // record is held.
    pixels = new OBitmapData;
    offsetX = 0;
    offsetY = 0;
    action = 0;
    param1 = 0;
    param2 = 0;
    fillColor = 0xFFFFFF;
    alphaLevel = 0;
    colorKey = -1;
}

void OBitmap::ReleasePixels() {
    if (!pixels) {
        return;
    }
    // Other images still use the record: dropping the count is enough, and they keep plane and
    // pixels.
    if (pixels->extraRefs > 0) {
        --pixels->extraRefs;
    } else {
        if (pixels->strip) {
            // Must come before the delete, because the record's destructor reads the strip's user
            // count to decide whether to free it.
            pixels->strip->ReleaseRegion(*this);
        }
        delete pixels;
    }
    pixels = nullptr;
}

bool OBitmap::Create(int width, int height, int fill, DibSection* shared) {
    // Images that shared the old record keep it; this one alone moves to the new size.
    ReleasePixels();
    pixels = new OBitmapData;
    // The size is stored first because CreateFor and AllocRegion both read it from the image.
    pixels->width = width;
    pixels->height = height;

    std::unique_ptr<DibSection> own;
    DibSection* strip = shared;
    if (!strip) {
        own = std::make_unique<DibSection>();
        // The result needs no check here: a failed section has no memory, and AllocRegion refuses
        // it below.
        own->CreateFor(*this);
        strip = own.get();
    }
    if (!strip->AllocRegion(*this)) {
        return false;
    }
    // From here the record answers for the strip. On the failure path above, strip stays null and
    // own frees the new section.
    pixels->strip = own ? own.release() : shared;

    if (fill != -1) {
        fillColor = fill;
    }
    Fill(nullptr);
    return true;
}

bool OBitmap::HasPixels() const {
    return pixels->strip != nullptr;
}

int OBitmap::Stride() const {
    return HasPixels() ? pixels->strip->stride : 0;
}

std::uint8_t* OBitmap::GetBits() {
    return const_cast<std::uint8_t*>(static_cast<const OBitmap*>(this)->GetBits());
}

const std::uint8_t* OBitmap::GetBits() const {
    if (!HasPixels()) {
        return nullptr;
    }
    const DibSection& strip = *pixels->strip;
    // AllocRegion sets stripX alone, so with stripY at 0 images stand on the strip's bottom row.
    return strip.bits.data() + std::ptrdiff_t{pixels->stripX} * 3 +
           std::ptrdiff_t{pixels->stripY} * strip.stride;
}

std::uint8_t* OBitmap::Row(int row) {
    return const_cast<std::uint8_t*>(static_cast<const OBitmap*>(this)->Row(row));
}

const std::uint8_t* OBitmap::Row(int row) const {
    // In an image of height 10, row 0 lies 9 strides into the region and row 9 at its start.
    return GetBits() + static_cast<std::ptrdiff_t>(Height() - 1 - row) * Stride();
}

int OBitmap::PixelAt(int column, int row) const {
    if (!HasPixels() || column < 0 || row < 0 || column >= Width() || row >= Height()) {
        return -1;
    }
    return ReadPixel(Row(row) + std::ptrdiff_t{column} * 3);
}

void OBitmap::Fill(const Rect* rect) {
    if (!HasPixels()) {
        return;
    }
    const Rect whole{0, 0, Width(), Height()};
    const Rect& r = rect ? *rect : whole;
    // Rect's right and bottom are exclusive, hence the -1; the subtraction is done in 64 bits so
    // it cannot overflow.
    const Span columns = ClipSpan(r.left, std::int64_t{r.right} - 1, Width());
    const Span rows = ClipSpan(r.top, std::int64_t{r.bottom} - 1, Height());
    if (columns.Empty() || rows.Empty()) {
        return;
    }
    // One row is filled pixel by pixel and copied to the others.
    std::uint8_t* first = Row(static_cast<int>(rows.first)) + columns.first * 3;
    const auto rowBytes = static_cast<std::size_t>(columns.last - columns.first + 1) * 3;
    for (std::size_t i = 0; i < rowBytes; i += 3) {
        WritePixel(first + i, fillColor);
    }
    for (auto y = rows.first + 1; y <= rows.last; ++y) {
        std::memcpy(Row(static_cast<int>(y)) + columns.first * 3, first, rowBytes);
    }
}

void OBitmap::SetColorKey(int color) {
    if (color == -1) {
        // Without pixel memory PixelAt gives -1, which leaves the image with no key.
        color = PixelAt(0, 0);
    }
    colorKey = color;
}

void OBitmap::Blit(const OBitmap* source, int x, int y, const Rect* sourceRect) {
    if (!source || x >= Width() || y >= Height() || !HasPixels() || !source->HasPixels()) {
        return;
    }
    Span sourceColumns{0, std::int64_t{source->Width()} - 1};
    Span sourceRows{0, std::int64_t{source->Height()} - 1};
    if (sourceRect) {
        sourceColumns =
            ClipSpan(sourceRect->left, std::int64_t{sourceRect->right} - 1, source->Width());
        sourceRows =
            ClipSpan(sourceRect->top, std::int64_t{sourceRect->bottom} - 1, source->Height());
    }
    if (sourceColumns.Empty() || sourceRows.Empty()) {
        return;
    }
    // Source columns 0..9 drawn at x = -3 cover -3..6, clipped to 0..6 in a wide enough target:
    // count is 7 and the first source column is 0 - (-3) = 3.
    const Span columns = ClipSpan(sourceColumns.first + x, sourceColumns.last + x, Width());
    const Span rows = ClipSpan(sourceRows.first + y, sourceRows.last + y, Height());
    if (columns.Empty() || rows.Empty()) {
        return;
    }

    const int count = static_cast<int>(columns.last - columns.first + 1);
    const auto firstSourceColumn = static_cast<int>(columns.first - x);
    const std::uint8_t* plane = source->pixels->alphaPlane.get();
    // A key outside the 24-bit range matches no pixel: a plain copy (a move,
    // as an image may be drawn into itself).
    const bool keyCanMatch = source->colorKey >= 0 && source->colorKey <= 0xFFFFFF;
    for (auto row = rows.first; row <= rows.last; ++row) {
        const auto sourceRow = static_cast<int>(row - y);
        const std::uint8_t* s = source->Row(sourceRow) + std::ptrdiff_t{firstSourceColumn} * 3;
        std::uint8_t* d = Row(static_cast<int>(row)) + columns.first * 3;
        // A plane takes precedence: the colour key is then not looked at.
        if (plane) {
            // The plane is bottom-up like the pixels, but its rows are exactly Width() bytes,
            // without the padding that Stride() includes.
            const std::uint8_t* planeRow =
                plane +
                static_cast<std::ptrdiff_t>(source->Height() - 1 - sourceRow) * source->Width();
            PlaneRow(s, d, planeRow + firstSourceColumn, count, source->alphaLevel);
        } else if (source->alphaLevel == 0 && !keyCanMatch) {
            // memmove rather than memcpy, since source and target may overlap within a row.
            std::memmove(d, s, static_cast<std::size_t>(count) * 3);
        } else if (source->alphaLevel == 0) {
            KeyedCopyRow(s, d, count, source->colorKey);
        } else {
            KeyedBlendRow(s, d, count, source->colorKey, source->alphaLevel);
        }
    }
}

bool OBitmap::ShareFrom(const OBitmap* other) {
    if (!other || other == this) {
        return false;
    }
    // Safe even when both images already share one record: other's own reference keeps it alive
    // through the release.
    ReleasePixels();
    pixels = other->pixels;
    ++pixels->extraRefs;
    offsetX = other->offsetX;
    offsetY = other->offsetY;
    alphaLevel = other->alphaLevel;
    colorKey = other->colorKey;
    return true;
}

void OBitmap::FreeAlphaPlane() {
    // The plane belongs to the shared record, so all images sharing it lose the plane together.
    pixels->alphaPlane.reset();
}

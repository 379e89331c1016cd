#pragma once

#include <cstdint>
#include <vector>

class OBitmap;

// One block of 24-bit pixel memory laid out as a bottom-up device-independent
// bitmap: rows of B, G, R bytes, each row padded to a multiple of 4 bytes, and
// one row more than the nominal height so that a 4-byte read at any pixel of
// the top row stays inside the memory. It belongs to a single image, or it is
// a strip that holds the images of one sprite side by side, bottom-aligned.
class DibSection {
public:
    // Larger sizes are refused: no picture of the game comes near them, and a
    // size read from a damaged file must not turn into a huge allocation.
    static constexpr int kMaxDimension = 65535;
    static constexpr std::int64_t kMaxBytes = std::int64_t{1} << 26;

    // Whether a section of this size may be made at all.
    static bool SizeAllowed(int width, int height);

    DibSection() = default;
    DibSection(const DibSection&) = delete;
    DibSection& operator=(const DibSection&) = delete;

    // Stores the size, then makes the pixel memory. False, with no memory,
    // for a size that is not positive or is absurdly large.
    bool Create(int width, int height);
    bool CreateFor(const OBitmap& image);

    // Places the image at the next free column. False, and nothing placed,
    // when the strip has no memory or the image does not fit in it.
    bool AllocRegion(OBitmap& image);
    void ReleaseRegion(const OBitmap& image);

    bool HasMemory() const { return !bits.empty(); }

    int nextX = 0;
    int width = 0;
    int height = 0;
    int users = 0;
    int stride = 0;
    std::vector<std::uint8_t> bits;
};

#pragma once

#include <cstdint>
#include <memory>

class DibSection;

// The pixel record that several OBitmap objects may share: where the image's
// pixels lie in their DibSection, and the image's transparency plane.
class OBitmapData {
public:
    OBitmapData() = default;
    // Deletes the strip once no image region is left in it.
    ~OBitmapData();
    OBitmapData(const OBitmapData&) = delete;
    OBitmapData& operator=(const OBitmapData&) = delete;

    // Number of OBitmap objects sharing this record besides the first.
    int extraRefs = 0;
    // One byte per pixel, bottom-up rows of exactly `width` bytes, then one
    // more row and one more byte of 255: the weight, in 256ths, of what lies
    // under the pixel (0 opaque, 255 invisible). Null when there is none.
    std::unique_ptr<std::uint8_t[]> alphaPlane;
    int width = 0;
    int height = 0;
    int stripX = 0;
    int stripY = 0;
    // Null when the image has no pixel memory.
    DibSection* strip = nullptr;
};

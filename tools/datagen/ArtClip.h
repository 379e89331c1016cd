#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The data set's pictures as the archive writer receives them: images with
// optional transparency, and the frame lists that animate them. Drawing code
// fills these; the writer alone decides bytes.

namespace datagen {

// A picture of 0xRRGGBB pixels, rows top-down. The mask, when present,
// holds one byte per pixel: 0 opaque, 255 invisible, as the game blends it.
struct ArtImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint8_t> mask;
    // Keyed art needs its key colour to survive storage exactly, so it is
    // stored raw; everything else is stored as JPEG.
    bool exact = false;

    bool HasMask() const { return !mask.empty(); }
};

enum FrameAction { kAdvance = 0, kStop = 1, kFinish = 2, kJump = 3, kJumpAndStop = 4, kNotify = 5 };

constexpr std::int32_t kNoKey = -2;
constexpr std::int32_t kMagentaKey = 0xFF00FF;

struct ArtFrame {
    int image = 0;
    int offsetX = 0;
    int offsetY = 0;
    std::int32_t colorKey = kNoKey;
    int action = kAdvance;
    int param1 = 0;
    int param2 = 0;
};

// One archive. A frame clip has exactly one frame list; a state clip has one
// list per child state (at least two).
struct ArtClip {
    std::string path; // relative to the data set's root, '/' separated
    std::vector<ArtImage> images;
    std::vector<std::vector<ArtFrame>> blocks;

    // Appends an image and returns its index.
    int AddImage(ArtImage image) {
        images.push_back(std::move(image));
        return static_cast<int>(images.size()) - 1;
    }
};

} // namespace datagen

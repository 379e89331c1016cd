#pragma once

// Small sprites made in memory for the sprite, screen and control tests.

#include "framework/image/OBitmap.h"
#include "framework/screen/OClip.h"

#include <memory>
#include <vector>

namespace test_support {

// A new image of one colour; ownership goes to the sprite it is added to.
inline OBitmap* SolidImage(int width, int height, int color, int offsetX = 0, int offsetY = 0) {
    auto* image = new OBitmap(width, height, nullptr);
    image->fillColor = color;
    image->Fill(nullptr);
    image->offsetX = offsetX;
    image->offsetY = offsetY;
    return image;
}

// Gives a sprite `count` frames of the given size, frame i coloured base + i.
inline void AddFrames(OClip& clip, int count, int width = 10, int height = 10,
                      int base = 0x102030) {
    for (int i = 0; i < count; ++i)
        clip.AddFrame(SolidImage(width, height, base + i));
}

// A state clip whose state s has framesPerState[s] frames.
template <class Clip = OClip>
std::unique_ptr<Clip> MakeStateClip(const std::vector<int>& framesPerState, int width = 10,
                                    int height = 10) {
    auto clip = std::make_unique<Clip>();
    for (std::size_t s = 0; s < framesPerState.size(); ++s)
        AddFrames(*clip->AddState(), framesPerState[s], width, height,
                  0x010000 * static_cast<int>(s + 1));
    return clip;
}

template <class Clip = OClip>
std::unique_ptr<Clip> MakeFrameClip(int frames, int width = 10, int height = 10) {
    auto clip = std::make_unique<Clip>();
    AddFrames(*clip, frames, width, height);
    return clip;
}

} // namespace test_support

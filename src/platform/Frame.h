#pragma once

#include "platform/Pixels.h"

#include <cstdint>
#include <vector>

namespace platform {

// The persistent picture of the window's client area that presents are
// composed into. The game presents only the rectangles that changed, so the
// rest of the picture must survive from earlier frames; both backends keep it
// here and show it (or hand it to tests) from here.
class Frame {
public:
    Frame(int width, int height, std::uint32_t color);

    int width() const { return width_; }
    int height() const { return height_; }
    // Pixels as 0x00RRGGBB, rows top to bottom, `width()` per row.
    const std::uint32_t* pixels() const { return pixels_.data(); }
    std::uint32_t pixel(int x, int y) const { return pixels_[index(x, y)]; }

    void fill(std::uint32_t color);
    // Copies the source rectangle of the image so that its top-left lands at
    // (x, y); clipped to the image and to the frame.
    void compose(const ConstPixelRows& image, const Rect& source, int x, int y);

    // The areas changed since the last call, none of them overlapping
    // another it was merged with; empty when nothing changed. Past a few
    // dozen areas they become their bounding box, so the work of showing
    // them stays bounded.
    std::vector<Rect> takeDirty();

    static constexpr std::size_t MaxDirtyAreas = 64;

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }
    void markDirty(const Rect& area);

    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
    std::vector<Rect> dirty_;
};

} // namespace platform

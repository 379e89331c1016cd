#pragma once

#include "platform/Frame.h"
#include "platform/sdl/Letterbox.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Draws the frame into 32-bit 0x00RRGGBB window pixels as a letterbox
// places it: a straight copy at the frame's own size, or the nearest frame
// pixel for each window pixel when scaled.
class FrameScaler {
public:
    explicit FrameScaler(const Letterbox& placement);

    const Letterbox& placement() const { return placement_; }

    // Draws the window pixels of the area that show the frame; `target` is
    // the window's top-left pixel and `pitch` the bytes from a row to the
    // next.
    void draw(const Frame& frame, const Rect& area, std::uint32_t* target,
              std::ptrdiff_t pitch) const;

private:
    Letterbox placement_;
    // The frame column of each shown window column, and the frame row of
    // each shown window row.
    std::vector<int> columns_;
    std::vector<int> rows_;
};

} // namespace platform

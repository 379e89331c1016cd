#pragma once

#include "platform/Pixels.h"

namespace platform {

// Where the frame stands among the window's pixels, and which frame pixel
// each window pixel shows. In a window the frame is shown at its own size
// from the top-left corner; in full screen it is scaled by the same factor
// both ways to fit, and centred, with black bars beside it.
//
// Scaling takes the nearest pixel: a window pixel shows the frame pixel
// under its centre, as a renderer's nearest-pixel sampling does, and the
// pointer maps to the frame pixel shown under it. Whole numbers throughout,
// so the picture drawn in pieces is the picture drawn at once.
class Letterbox {
public:
    Letterbox(Size frame, Size target, bool fitted);

    // The window pixels the frame covers.
    const Rect& shown() const { return shown_; }
    // The part of the frame that is shown.
    Rect frameArea() const;
    bool scaled() const;

    // The frame pixel shown at a window pixel; outside the shown area the
    // same rule goes on, giving positions before or beyond the frame.
    Point toFrame(Point target) const;
    int frameColumn(int targetX) const;
    int frameRow(int targetY) const;
    // The window pixels that show any of the frame area.
    Rect targetOf(const Rect& frameArea) const;

    bool operator==(const Letterbox& other) const;
    bool operator!=(const Letterbox& other) const { return !(*this == other); }

private:
    Size frame_;
    bool fitted_;
    Rect shown_;
    // The width and height the frame is stretched over (its own in a
    // window, where a smaller client area cuts it instead).
    Size span_;
};

} // namespace platform

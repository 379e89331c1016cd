/*
 * Places a frame in a target and maps pixels both ways. The constructor fixes the shown rectangle
 * and the span, the size the whole frame is stretched over; both directions then use the same
 * pixel-centre rule in exact integers, so they agree on which target pixel shows what.
 */
#include "platform/sdl/Letterbox.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

// Division truncates towards zero, which would put a pixel just left of the shown edge on frame
// column 0; rounding down gives -1.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t quotient = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? quotient - 1 : quotient;
}

std::int64_t ceilDiv(std::int64_t a, std::int64_t b) {
    return -floorDiv(-a, b);
}

// The target pixel c (counted from the shown edge) shows frame pixel
// floor((c + 1/2) * frame / span): the one under its centre.
int frameIndex(int c, int frame, int span) {
    return static_cast<int>(floorDiv((2 * std::int64_t{c} + 1) * frame, 2 * std::int64_t{span}));
}

// The first target pixel whose centre lies on frame pixel `index` or later.
int firstShowing(int index, int frame, int span) {
    // Solves frameIndex for c: with a frame of 4 over a span of 6, index 1 gives (12 - 4) / 8 = 1,
    // and target pixel 0 still shows frame pixel 0.
    return static_cast<int>(
        ceilDiv(2 * std::int64_t{index} * span - frame, 2 * std::int64_t{frame}));
}

} // namespace

Letterbox::Letterbox(Size frame, Size target, bool fitted) : frame_(frame), fitted_(fitted) {
    if (!fitted) {
        shown_ = {0, 0, std::min(frame.width, target.width), std::min(frame.height, target.height)};
        // The span stays the whole frame even when the target cuts it off, which keeps the mapping
        // one to one.
        span_ = frame;
        return;
    }
    Size size;
    // Compares the aspect ratios without dividing: 640x480 in 1920x1080 takes the full height, is
    // 1440 wide and starts at column 240.
    if (std::int64_t{target.width} * frame.height <= std::int64_t{target.height} * frame.width) {
        size = {target.width,
                static_cast<int>(std::int64_t{target.width} * frame.height / frame.width)};
    } else {
        size = {static_cast<int>(std::int64_t{target.height} * frame.width / frame.height),
                target.height};
    }
    const int left = (target.width - size.width) / 2;
    const int top = (target.height - size.height) / 2;
    shown_ = {left, top, left + size.width, top + size.height};
    // The span is a divisor, so it stays at least 1 even if the shown size rounds to 0.
    span_ = {std::max(size.width, 1), std::max(size.height, 1)};
}

Rect Letterbox::frameArea() const {
    if (fitted_) {
        return {0, 0, frame_.width, frame_.height};
    }
    return {0, 0, shown_.right, shown_.bottom};
}

bool Letterbox::scaled() const {
    return span_.width != frame_.width || span_.height != frame_.height;
}

int Letterbox::frameColumn(int targetX) const {
    return frameIndex(targetX - shown_.left, frame_.width, span_.width);
}

int Letterbox::frameRow(int targetY) const {
    return frameIndex(targetY - shown_.top, frame_.height, span_.height);
}

Point Letterbox::toFrame(Point target) const {
    // Not clamped: a point in the bars maps outside the frame.
    return {frameColumn(target.x), frameRow(target.y)};
}

// Both edges of the half-open area take the same rounding, so adjoining areas meet without gap or
// overlap. Scaled down, a thin area may own no target pixel and comes back empty.
Rect Letterbox::targetOf(const Rect& area) const {
    const int width = shown_.right - shown_.left;
    const int height = shown_.bottom - shown_.top;
    const auto clampTo = [](int value, int limit) { return std::clamp(value, 0, limit); };
    const int left = clampTo(firstShowing(area.left, frame_.width, span_.width), width);
    const int right = clampTo(firstShowing(area.right, frame_.width, span_.width), width);
    const int top = clampTo(firstShowing(area.top, frame_.height, span_.height), height);
    const int bottom = clampTo(firstShowing(area.bottom, frame_.height, span_.height), height);
    if (left >= right || top >= bottom) {
        return {};
    }
    return {shown_.left + left, shown_.top + top, shown_.left + right, shown_.top + bottom};
}

// The span follows from the fields compared here.
bool Letterbox::operator==(const Letterbox& other) const {
    return frame_.width == other.frame_.width && frame_.height == other.frame_.height &&
           fitted_ == other.fitted_ && shown_.left == other.shown_.left &&
           shown_.top == other.shown_.top && shown_.right == other.shown_.right &&
           shown_.bottom == other.shown_.bottom;
}

} // namespace platform

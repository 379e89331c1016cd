// The test font: exact, predictable metrics and boxes for glyphs, so layout,
// caret and clipping tests need no font files. It does not look like text.

#include "platform/headless/HeadlessFonts.h"

#include <algorithm>

namespace platform {

namespace {

void fill(const PixelRows& target, int left, int top, int right, int bottom, int color) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, target.width);
    bottom = std::min(bottom, target.height);
    for (int y = top; y < bottom; ++y) {
        std::uint8_t* pixel = target.row(y) + static_cast<std::ptrdiff_t>(left) * 3;
        for (int x = left; x < right; ++x, pixel += 3) {
            pixel[0] = static_cast<std::uint8_t>(color);
            pixel[1] = static_cast<std::uint8_t>(color >> 8);
            pixel[2] = static_cast<std::uint8_t>(color >> 16);
        }
    }
}

} // namespace

std::optional<Size> HeadlessFonts::measure(const Font& font, std::string_view text) {
    if (!available_ || font.pixelHeight <= 0) {
        return std::nullopt;
    }
    return Size{advance(font) * static_cast<int>(text.size()), height(font)};
}

bool HeadlessFonts::draw(const PixelRows& target, const Font& font, int textColor, int backColor,
                         int x, int y, std::string_view text) {
    if (!available_ || font.pixelHeight <= 0) {
        return false;
    }
    drawn_.push_back({std::string(text), x, y, font, textColor, backColor});
    const int width = advance(font);
    const int lineHeight = height(font);
    int cellX = x;
    for (char c : text) {
        fill(target, cellX, y, cellX + width, y + lineHeight, backColor);
        if (c != ' ') {
            fill(target, cellX + 1, y + 2, cellX + width - 1, y + lineHeight - 2, textColor);
        }
        cellX += width;
    }
    if (font.underline) {
        fill(target, x, y + lineHeight - 2, cellX, y + lineHeight - 1, textColor);
    }
    return true;
}

} // namespace platform

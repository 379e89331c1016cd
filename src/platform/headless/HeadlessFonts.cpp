// The test font: exact, predictable metrics and boxes for glyphs, so layout,
// caret and clipping tests need no font files. It does not look like text.

#include "platform/headless/HeadlessFonts.h"

namespace platform {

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
        FillRect(target, cellX, y, cellX + width, y + lineHeight, backColor);
        if (c != ' ') {
            FillRect(target, cellX + 1, y + 2, cellX + width - 1, y + lineHeight - 2, textColor);
        }
        cellX += width;
    }
    if (font.underline) {
        FillRect(target, x, y + lineHeight - 2, cellX, y + lineHeight - 1, textColor);
    }
    return true;
}

} // namespace platform

// Text drawn into and measured for images, in g_textStyle, through the
// platform's fonts.
//
// Text is placed in the coordinates of the whole pixel block the image lies
// in, counted from its top memory row: that row is the block's spare row, so
// for an image with a block of its own, text placed at row y has its top one
// row above image row y. Drawers rely on that offset (they draw one row lower
// to compensate), so it is kept.

#include "framework/image/DibSection.h"
#include "framework/image/OBitmap.h"
#include "framework/image/TextStyle.h"
#include "platform/Fonts.h"

#include <cstring>

namespace {

platform::Font FontOfStyle(const TextStyle& style) {
    platform::Font font;
    font.face.assign(style.face, strnlen(style.face, sizeof style.face));
    font.pixelHeight = FontPixelHeight(style.sizePt, kScreenDotsPerInch);
    font.bold = (style.flags & TextBold) != 0;
    font.italic = (style.flags & TextItalic) != 0;
    font.underline = (style.flags & TextUnderline) != 0;
    return font;
}

// The image's whole pixel block, top memory row (the spare row) first.
platform::PixelRows BlockRows(DibSection& block) {
    return {block.bits.data() + static_cast<std::ptrdiff_t>(block.height) * block.stride,
            -static_cast<std::ptrdiff_t>(block.stride), block.width, block.height + 1};
}

bool HasMemory(const OBitmap& image) {
    return image.HasPixels() && image.pixels->strip->HasMemory();
}

} // namespace

void OBitmap::DrawText(const char* text, int x, int y) {
    if (text == nullptr || !HasMemory(*this)) {
        return;
    }
    platform::fonts().draw(BlockRows(*pixels->strip), FontOfStyle(g_textStyle),
                           g_textStyle.textColor, g_textStyle.backColor, x + pixels->stripX,
                           y + pixels->stripY, text);
}

bool OBitmap::GetTextExtent(const char* text, int* width, int* height) {
    if (text == nullptr || !HasMemory(*this)) {
        return false;
    }
    const auto size = platform::fonts().measure(FontOfStyle(g_textStyle), text);
    if (!size) {
        return false;
    }
    *width = size->width;
    *height = size->height;
    return true;
}

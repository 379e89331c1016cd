#pragma once

#include "platform/Pixels.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A font as the game asks for it: a face name (matched without regard to
// case), the character height in pixels (the em size) and the style.
struct Font {
    std::string face;
    int pixelHeight = 13;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// Measuring and drawing single lines of cp1252 text.
class Fonts {
public:
    virtual ~Fonts() = default;

    // Width (the sum of the characters' advances) and height (the font's
    // ascent plus descent) of the text; the empty text has width 0 and the
    // font's height. Nothing when the font cannot be used.
    virtual std::optional<Size> measure(const Font& font, std::string_view text) = 0;

    // Draws the text with the top-left of its first character cell at (x, y)
    // of the target: every character cell (its advance by the font height) is
    // filled with backColor, then the glyphs are drawn antialiased in
    // textColor, then the underline. Colours are 0xRRGGBB. Clipped to the
    // target. False when the font cannot be used.
    virtual bool draw(const PixelRows& target, const Font& font, int textColor, int backColor,
                      int x, int y, std::string_view text) = 0;
};

// The installed fonts; asking before any were installed ends the process with a message.
Fonts& fonts();
void installFonts(std::shared_ptr<Fonts> fonts);

} // namespace platform

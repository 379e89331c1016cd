#pragma once

#include "platform/Fonts.h"

#include <string>
#include <vector>

namespace platform {

// A font of fixed metrics, so layout tests can compute every position:
// each character advances pixelHeight / 2 pixels (one more in bold), every
// line is pixelHeight + 3 pixels high. A drawn character is its cell filled
// with the back colour and, except for the blank, a solid box of the text
// colour inset by one pixel at the sides and two at the top and bottom; an
// underline is the cell's last row but one. Draws are recorded.
class HeadlessFonts final : public Fonts {
public:
    struct Drawn {
        std::string text;
        int x = 0;
        int y = 0;
        Font font;
        int textColor = 0;
        int backColor = 0;
    };

    static int advance(const Font& font) { return font.pixelHeight / 2 + (font.bold ? 1 : 0); }
    static int height(const Font& font) { return font.pixelHeight + 3; }

    // Makes every call fail, as when no font can be used.
    void setAvailable(bool available) { available_ = available; }
    const std::vector<Drawn>& drawn() const { return drawn_; }
    // Forgets the texts drawn so far.
    void forgetRecords() { drawn_ = {}; }

    std::optional<Size> measure(const Font& font, std::string_view text) override;
    bool draw(const PixelRows& target, const Font& font, int textColor, int backColor, int x, int y,
              std::string_view text) override;

private:
    bool available_ = true;
    std::vector<Drawn> drawn_;
};

} // namespace platform

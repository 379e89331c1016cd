#pragma once

// The one style all text is measured and drawn in. A text drawer copies its
// own style into g_textStyle before every measurement or drawing; nobody puts
// the old one back.
struct TextStyle {
    int textColor; // 0xRRGGBB of the glyphs
    int backColor; // 0xRRGGBB the character cells are filled with
    int flags;     // TextBold | TextItalic | TextUnderline
    int charset;   // Windows character-set number; text is cp1252 whatever it says
    int sizePt;    // font size in points
    char face[32]; // face name, NUL-terminated
};

enum TextStyleFlags {
    TextBold = 1,
    TextItalic = 2,
    TextUnderline = 4,
};

// Starts as black on white, regular, character set 1, 10 pt "Arial".
extern TextStyle g_textStyle;

// The screen's resolution that point sizes are converted with.
constexpr int kScreenDotsPerInch = 96;

// The character height in pixels of a font of sizePt points at dotsPerInch:
// sizePt × dotsPerInch ÷ 72 rounded to the nearest integer, halves away from
// zero (10 pt is 13 pixels at 96 dots per inch and 17 at 120).
int FontPixelHeight(int sizePt, int dotsPerInch);

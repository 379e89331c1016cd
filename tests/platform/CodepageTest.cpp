/*
 * Pins the code page conversions byte for byte. One table gives the cp1252 and cp437 results for
 * the same UTF-8 text, with a question mark wherever a character has no place or the input is
 * malformed. A second test maps cp1252 bytes to Unicode, then sends all 256 of them there and
 * back, so the two cp1252 directions must agree.
 */
#include "platform/Codepage.h"

#include <gtest/gtest.h>

namespace {

struct Conversion {
    const char* utf8;
    std::string cp1252;
    std::string cp437;
};

TEST(Codepage, Utf8BecomesCp1252AndOemBytes) {
    // The truncated-sequence case for C3 and A is split into two literals because a hex escape
    // takes every hex digit after it: joined, the A would become part of the escape.
    const Conversion cases[] = {
        {"Abc 9", "Abc 9", "Abc 9"},
        {"\xC3\xA9", "\xE9", "\x82"},   // é
        {"\xE2\x82\xAC", "\x80", "?"},  // € only in cp1252
        {"\xE2\x96\x91", "?", "\xB0"},  // ░ only in 437
        {"\xC2\xA0", "\xA0", "\xFF"},   // no-break space
        {"\xF0\x9F\x98\x80", "?", "?"}, // emoji in neither
        {"a\xC3", "a?", "a?"},          // truncated sequence
        {"\xC3"
         "A",
         "?A", "?A"},               // missing continuation keeps the next
        {"\xC0\xAF", "?", "?"},     // overlong encoding of one character
        {"\xED\xA0\x80", "?", "?"}, // surrogate
    };
    for (const Conversion& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(platform::utf8ToCp1252(c.utf8), c.cp1252);
        EXPECT_EQ(platform::utf8ToCp437(c.utf8), c.cp437);
    }
}

TEST(Codepage, Cp1252BytesMapToUnicode) {
    EXPECT_EQ(platform::cp1252ToUnicode('A'), U'A');
    EXPECT_EQ(platform::cp1252ToUnicode(0xE9), U'\u00E9');
    EXPECT_EQ(platform::cp1252ToUnicode(0x80), U'\u20AC');
    EXPECT_EQ(platform::cp1252ToUnicode(0x9F), U'\u0178');
    // Byte 0x81 has no character in cp1252. It keeps its own value as a code point, which lets the
    // loop below get it back.
    EXPECT_EQ(platform::cp1252ToUnicode(0x81), U'\u0081');
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t c = platform::cp1252ToUnicode(static_cast<unsigned char>(byte));
        std::string utf8;
        if (c < 0x80) {
            utf8 = std::string(1, static_cast<char>(c));
        } else if (c < 0x800) {
            // Two-byte form: U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, so C3 A9.
            utf8 = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
        } else {
            // Three-byte form: U+20AC gives E2 82 AC.
            utf8 = {static_cast<char>(0xE0 | (c >> 12)),
                    static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                    static_cast<char>(0x80 | (c & 0x3F))};
        }
        EXPECT_EQ(platform::utf8ToCp1252(utf8), std::string(1, static_cast<char>(byte)))
            << "byte " << byte;
    }
}

} // namespace

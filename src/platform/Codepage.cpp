/*
 * Converts UTF-8 text to the single-byte code pages 1252 and 437, and single 1252 bytes to
 * Unicode. Encoding runs in two steps: decodeUtf8 turns the input into code points, then a
 * per-page function maps each one to a byte. Malformed input becomes U+FFFD on the way, which
 * neither page contains, so it ends up as a question mark like other characters the page lacks.
 */
#include "platform/Codepage.h"

#include <array>
#include <cstdint>

namespace platform {

namespace {

// Upper halves of the two pages: the Unicode character of bytes 0x80 … 0xFF.
// cp1252 is Latin-1 from 0xA0 on, so only its first 32 entries differ.
constexpr std::array<char32_t, 32> cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The position is the byte minus 0x80, so the order must not change: U+00E9 at index 2 is byte
// 0x82.
constexpr std::array<char32_t, 128> cp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

constexpr char32_t Replacement = 0xFFFD;

// Code points 0x80 to 0x9F skip the shortcut because the table decides them: U+0081 is listed and
// gives byte 0x81, while U+0080 is not and gives a question mark. The euro sign, U+20AC at index
// 0, gives byte 0x80.
char cp1252ByteOf(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    for (std::size_t i = 0; i < cp1252High.size(); ++i) {
        if (cp1252High[i] == c) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

char cp437ByteOf(char32_t c) {
    if (c < 0x80) {
        return static_cast<char>(c);
    }
    for (std::size_t i = 0; i < cp437High.size(); ++i) {
        if (cp437High[i] == c) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

// Writes exactly one byte per decoded code point, so the result can be shorter than the UTF-8
// input.
template <class ByteOf>
std::string encode(std::string_view utf8, ByteOf byteOf) {
    std::string bytes;
    for (char32_t c : decodeUtf8(utf8)) {
        bytes.push_back(byteOf(c));
    }
    return bytes;
}

} // namespace

char32_t cp1252ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) {
        return cp1252High[byte - 0x80];
    }
    return byte;
}

std::u32string decodeUtf8(std::string_view utf8) {
    std::u32string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        int extra = 0;
        char32_t c = 0;
        // The smallest code point that needs this sequence length; anything below it is an
        // overlong form.
        char32_t least = 0;
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            c = lead & 0x1F;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            c = lead & 0x0F;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            c = lead & 0x07;
            least = 0x10000;
        } else {
            // A stray continuation byte or an impossible lead byte is replaced alone, and decoding
            // resumes at the next byte.
            out.push_back(Replacement);
            ++i;
            continue;
        }
        std::size_t next = i + 1;
        bool valid = true;
        for (int k = 0; k < extra; ++k, ++next) {
            // The length test comes first, so a sequence cut off by the end of the text is never
            // read past it.
            if (next >= utf8.size() || (static_cast<std::uint8_t>(utf8[next]) & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
            c = (c << 6) | (static_cast<std::uint8_t>(utf8[next]) & 0x3F);
        }
        // Overlong forms such as C0 80, surrogates and values above the Unicode limit are refused
        // even when their bytes are well formed.
        if (!valid || c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(Replacement);
        } else {
            out.push_back(c);
        }
        // After a broken sequence this is the byte that did not fit, which is then decoded afresh:
        // E2 82 41 gives one U+FFFD followed by the letter A.
        i = next;
    }
    return out;
}

std::string utf8ToCp1252(std::string_view utf8) {
    return encode(utf8, cp1252ByteOf);
}

std::string utf8ToCp437(std::string_view utf8) {
    return encode(utf8, cp437ByteOf);
}

} // namespace platform

// Clipboard text comes from other programs as UTF-8 of any quality: the
// decoder and both code-page encoders on arbitrary bytes. Every character
// decoded becomes exactly one byte, and valid UTF-8 of cp1252 bytes comes
// back to the same bytes.
#include "platform/Codepage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::u32string decoded = platform::decodeUtf8(text);
    const std::string oem = platform::utf8ToCp437(text);
    const std::string ansi = platform::utf8ToCp1252(text);
    if (oem.size() != decoded.size() || ansi.size() != decoded.size() ||
        decoded.size() > text.size()) {
        std::abort();
    }
    std::string utf8;
    for (char byte : ansi) {
        const char32_t c = platform::cp1252ToUnicode(static_cast<unsigned char>(byte));
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    if (platform::utf8ToCp1252(utf8) != ansi) {
        std::abort();
    }
    return 0;
}

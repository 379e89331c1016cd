#pragma once

#include <string>
#include <string_view>

// The two 8-bit code pages the game meets: typed characters and drawn text
// are cp1252 (Windows' ANSI page), clipboard text is OEM text, code page 437.
// The desktop speaks UTF-8.

namespace platform {

// The Unicode character of a cp1252 byte. The five bytes cp1252 leaves
// undefined map to the C1 control of the same number, as Windows maps them.
char32_t cp1252ToUnicode(unsigned char byte);

// Decodes UTF-8; a malformed or truncated sequence becomes U+FFFD.
std::u32string decodeUtf8(std::string_view utf8);

// UTF-8 to cp1252 or code page 437 bytes; characters the page lacks become '?'.
std::string utf8ToCp1252(std::string_view utf8);
std::string utf8ToCp437(std::string_view utf8);

} // namespace platform

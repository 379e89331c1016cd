/*
 * Reads decimal and hexadecimal numbers from text, one character at a time. Both readers clamp
 * after each digit, so 64-bit arithmetic is enough for input of any length, and they compare plain
 * character ranges, so the locale plays no part.
 */
#include "store/NumberText.h"

#include <climits>
#include <cstdint>

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

int ParseLeadingInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulating the magnitude in 64 bits and stopping just past the int
    // range keeps every step defined however many digits follow.
    const std::int64_t limit = negative ? -std::int64_t{INT_MIN} : std::int64_t{INT_MAX};
    std::int64_t magnitude = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // The next digit can raise a clamped magnitude to ten times the limit plus nine at most,
        // which still fits. "2147483648" thus ends as 2147483647.
        if (magnitude > limit)
            magnitude = limit;
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

bool ParseHex32(std::string_view digits, int& value) {
    // Only a bad first character is refused; a later one just ends the number, so "1Fz" gives 31.
    if (digits.empty() || HexDigitValue(digits[0]) < 0)
        return false;
    std::uint64_t number = 0;
    for (char c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            break;
        number = number * 16 + static_cast<std::uint64_t>(digit);
        if (number > UINT32_MAX)
            number = UINT32_MAX;
    }
    // 0x80000000 is 2147483648; less 2^32 that is -2147483648.
    value = number > INT_MAX
                ? static_cast<int>(static_cast<std::int64_t>(number) - (std::int64_t{1} << 32))
                : static_cast<int>(number);
    return true;
}

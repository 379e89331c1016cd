#pragma once

#include <string_view>

// Number reading for stored texts. Stored files are outside input, so these
// never overflow: values beyond the int range saturate where the C library
// would have undefined behaviour.

// Reads like atol: leading white space, an optional sign, then decimal digits
// up to the first other character; no digits gives 0. Saturates at the int range.
int ParseLeadingInt(std::string_view text);

// Reads the hexadecimal digits (either case) that follow a "0x" prefix, the
// way scanf "%x" does: an unsigned 32-bit number, saturating at 0xFFFFFFFF,
// stored as the int with the same bits (0xFFFFFFFF gives -1). Returns false
// and leaves value alone when the text does not start with a hex digit.
bool ParseHex32(std::string_view digits, int& value);

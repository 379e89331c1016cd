#pragma once

#include <cstdint>

// The polynomial every caller passes: with it, Crc32 is the published
// CRC-32/BZIP2 (most significant bit first, no reflection, register starting
// at all ones, result complemented). "abc" gives 0x648CBB73.
constexpr std::uint32_t kCrc32Polynomial = 0x04C11DB7;

// The check value of length bytes of data; 0 for a length of 0 or less.
// The lookup table is kept per thread and rebuilt whenever the polynomial
// differs from the one it was built for.
std::uint32_t Crc32(const void* data, int length, std::uint32_t polynomial);

// Builds this thread's lookup table for the polynomial of the last Crc32 call
// (kCrc32Polynomial before the first).
void Crc32InitTable();

#pragma once

#include <array>
#include <cstdint>

// The game's file cipher: DES as published in FIPS 46, except that each 32-bit
// half of the permuted block is taken least significant byte first (right
// after IP and again right before IP^-1), so it does not interoperate with
// FIPS DES. Used in CBC mode with an all-zero initial vector; the last block
// carries the count of text bytes it holds in its byte 7, and a text whose
// length is a multiple of 8 (0 included) gets one more block of count 0.
//
// Every function is reentrant: the lookup tables are constant and the key
// schedule lives on the caller's stack.

// The sixteen 48-bit round keys of one key, first round first, each as two
// words: the 6-bit pieces for S-boxes 1, 3, 5, 7, then those for 2, 4, 6, 8,
// placed where the round function meets them.
struct DesKeySchedule {
    std::array<std::uint32_t, 32> subkeys;
};

// From the first 8 bytes of key (byte 0 first, most significant bit first;
// the lowest bit of each byte takes no part).
DesKeySchedule DesMakeKeySchedule(const unsigned char* key);

// One 8-byte block, in place.
void DesEncryptBlock(unsigned char* block, const DesKeySchedule& schedule);
void DesDecryptBlock(unsigned char* block, const DesKeySchedule& schedule);

// Enciphers length bytes of in into R = length - length % 8 + 8 bytes of out
// and returns R. When capacity < R nothing is written and R is returned, so a
// caller can ask for the size. Filler bytes of the last block are zeros.
// Returns -1 and writes nothing for a negative length, a length whose R
// exceeds the int range, or a key (the first 8 bytes are used) shorter than
// 8 bytes.
int DesEncrypt(const void* in, int length, void* out, int capacity, const char* key, int keyLength);

// Deciphers the m = length - length % 8 first bytes of in (trailing bytes are
// ignored) into out and returns the text length that the last block's count
// byte tells: m - 8 + that byte read as a signed number. For data made by
// DesEncrypt under the same key that is the enciphered length; anything
// outside 0 to m means a wrong key or damaged data. Returns 0 and writes
// nothing when m < 8. Returns -1 and writes nothing for a negative length, a
// capacity below m, or a key shorter than 8 bytes, so that no such call can
// pass for a deciphered text.
int DesDecrypt(const void* in, int length, void* out, int capacity, const char* key, int keyLength);

#include "store/DesCipher.h"

#include <climits>
#include <cstddef>
#include <cstring>

namespace {

// The FIPS 46 tables in their published layout. Positions count from 1,
// bit 1 being the most significant bit of the first byte.
// clang-format off

constexpr int kInitialPermutation[64] = {
    58, 50, 42, 34, 26, 18, 10, 2,
    60, 52, 44, 36, 28, 20, 12, 4,
    62, 54, 46, 38, 30, 22, 14, 6,
    64, 56, 48, 40, 32, 24, 16, 8,
    57, 49, 41, 33, 25, 17,  9, 1,
    59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5,
    63, 55, 47, 39, 31, 23, 15, 7};

constexpr int kExpansion[48] = {
    32,  1,  2,  3,  4,  5,
     4,  5,  6,  7,  8,  9,
     8,  9, 10, 11, 12, 13,
    12, 13, 14, 15, 16, 17,
    16, 17, 18, 19, 20, 21,
    20, 21, 22, 23, 24, 25,
    24, 25, 26, 27, 28, 29,
    28, 29, 30, 31, 32,  1};

constexpr int kPermutation[32] = {
    16,  7, 20, 21, 29, 12, 28, 17,
     1, 15, 23, 26,  5, 18, 31, 10,
     2,  8, 24, 14, 32, 27,  3,  9,
    19, 13, 30,  6, 22, 11,  4, 25};

constexpr int kPermutedChoice1[56] = {
    57, 49, 41, 33, 25, 17,  9,
     1, 58, 50, 42, 34, 26, 18,
    10,  2, 59, 51, 43, 35, 27,
    19, 11,  3, 60, 52, 44, 36,
    63, 55, 47, 39, 31, 23, 15,
     7, 62, 54, 46, 38, 30, 22,
    14,  6, 61, 53, 45, 37, 29,
    21, 13,  5, 28, 20, 12,  4};

constexpr int kPermutedChoice2[48] = {
    14, 17, 11, 24,  1,  5,
     3, 28, 15,  6, 21, 10,
    23, 19, 12,  4, 26,  8,
    16,  7, 27, 20, 13,  2,
    41, 52, 31, 37, 47, 55,
    30, 40, 51, 45, 33, 48,
    44, 49, 39, 56, 34, 53,
    46, 42, 50, 36, 29, 32};

constexpr int kLeftShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

// Row r (0 to 3), column c (0 to 15) of box b at kSBoxes[b][r * 16 + c].
constexpr int kSBoxes[8][64] = {
    {14,  4, 13,  1,  2, 15, 11,  8,  3, 10,  6, 12,  5,  9,  0,  7,
      0, 15,  7,  4, 14,  2, 13,  1, 10,  6, 12, 11,  9,  5,  3,  8,
      4,  1, 14,  8, 13,  6,  2, 11, 15, 12,  9,  7,  3, 10,  5,  0,
     15, 12,  8,  2,  4,  9,  1,  7,  5, 11,  3, 14, 10,  0,  6, 13},
    {15,  1,  8, 14,  6, 11,  3,  4,  9,  7,  2, 13, 12,  0,  5, 10,
      3, 13,  4,  7, 15,  2,  8, 14, 12,  0,  1, 10,  6,  9, 11,  5,
      0, 14,  7, 11, 10,  4, 13,  1,  5,  8, 12,  6,  9,  3,  2, 15,
     13,  8, 10,  1,  3, 15,  4,  2, 11,  6,  7, 12,  0,  5, 14,  9},
    {10,  0,  9, 14,  6,  3, 15,  5,  1, 13, 12,  7, 11,  4,  2,  8,
     13,  7,  0,  9,  3,  4,  6, 10,  2,  8,  5, 14, 12, 11, 15,  1,
     13,  6,  4,  9,  8, 15,  3,  0, 11,  1,  2, 12,  5, 10, 14,  7,
      1, 10, 13,  0,  6,  9,  8,  7,  4, 15, 14,  3, 11,  5,  2, 12},
    { 7, 13, 14,  3,  0,  6,  9, 10,  1,  2,  8,  5, 11, 12,  4, 15,
     13,  8, 11,  5,  6, 15,  0,  3,  4,  7,  2, 12,  1, 10, 14,  9,
     10,  6,  9,  0, 12, 11,  7, 13, 15,  1,  3, 14,  5,  2,  8,  4,
      3, 15,  0,  6, 10,  1, 13,  8,  9,  4,  5, 11, 12,  7,  2, 14},
    { 2, 12,  4,  1,  7, 10, 11,  6,  8,  5,  3, 15, 13,  0, 14,  9,
     14, 11,  2, 12,  4,  7, 13,  1,  5,  0, 15, 10,  3,  9,  8,  6,
      4,  2,  1, 11, 10, 13,  7,  8, 15,  9, 12,  5,  6,  3,  0, 14,
     11,  8, 12,  7,  1, 14,  2, 13,  6, 15,  0,  9, 10,  4,  5,  3},
    {12,  1, 10, 15,  9,  2,  6,  8,  0, 13,  3,  4, 14,  7,  5, 11,
     10, 15,  4,  2,  7, 12,  9,  5,  6,  1, 13, 14,  0, 11,  3,  8,
      9, 14, 15,  5,  2,  8, 12,  3,  7,  0,  4, 10,  1, 13, 11,  6,
      4,  3,  2, 12,  9,  5, 15, 10, 11, 14,  1,  7,  6,  0,  8, 13},
    { 4, 11,  2, 14, 15,  0,  8, 13,  3, 12,  9,  7,  5, 10,  6,  1,
     13,  0, 11,  7,  4,  9,  1, 10, 14,  3,  5, 12,  2, 15,  8,  6,
      1,  4, 11, 13, 12,  3,  7, 14, 10, 15,  6,  8,  0,  5,  9,  2,
      6, 11, 13,  8,  1,  4, 10,  7,  9,  5,  0, 15, 14,  2,  3, 12},
    {13,  2,  8,  4,  6, 15, 11,  1, 10,  9,  3, 14,  5,  0, 12,  7,
      1, 15, 13,  8, 10,  3,  7,  4, 12,  5,  6, 11,  0, 14,  9,  2,
      7, 11,  4,  1,  9, 12, 14,  2,  0,  6, 10, 13, 15,  3,  5,  8,
      2,  1, 14,  7,  4, 10,  8, 13, 15, 12,  9,  0,  3,  5,  6, 11}};

// clang-format on

// Bit n (from 1) of a number of the given width, counted from its top.
constexpr std::uint64_t Bit(int n, int width) {
    return std::uint64_t{1} << (width - n);
}

// A permutation of the 64 bits of a block applied byte by byte: entry [k][v]
// holds the output bits that byte k of the input contributes when it has the
// value v, so the whole permutation is the OR of one entry per input byte.
struct BytePermutation {
    std::uint64_t entries[8][256] = {};

    constexpr explicit BytePermutation(const int* table) {
        for (int out = 1; out <= 64; ++out) {
            const int in = table[out - 1] - 1;
            for (int value = 0; value < 256; ++value) {
                if (value & (0x80 >> (in % 8)))
                    entries[in / 8][value] |= Bit(out, 64);
            }
        }
    }

    std::uint64_t Apply(std::uint64_t input) const {
        std::uint64_t output = 0;
        for (int k = 0; k < 8; ++k)
            output |= entries[k][(input >> (56 - 8 * k)) & 0xFF];
        return output;
    }
};

struct InverseTable {
    int positions[64] = {};
    constexpr explicit InverseTable(const int* table) {
        for (int i = 0; i < 64; ++i)
            positions[table[i] - 1] = i + 1;
    }
};

constexpr std::uint32_t RotateLeft(std::uint32_t x, int count) {
    return (x << count) | (x >> (32 - count));
}

constexpr std::uint32_t RotateRight(std::uint32_t x, int count) {
    return (x >> count) | (x << (32 - count));
}

// The round function never builds the 48-bit expansion. E gives box b the
// six bits 4b to 4b + 5 of R (numbered from 1, cyclically, 0 standing for 32),
// so with the halves kept rotated right by one bit, the input of boxes
// 1, 3, 5, 7 stands at bits 31-26, 23-18, 15-10, 7-2 of the half, and that of
// boxes 2, 4, 6, 8 at the same bits of the half rotated left by four.
constexpr bool ExpansionIsCyclic() {
    for (int box = 0; box < 8; ++box) {
        for (int k = 0; k < 6; ++k) {
            if (kExpansion[6 * box + k] != (4 * box + k + 31) % 32 + 1)
                return false;
        }
    }
    return true;
}
static_assert(ExpansionIsCyclic(), "the round function relies on the shape of E");

constexpr int kBoxInputShift[4] = {26, 18, 10, 2};

// The S-boxes followed by P: entry [b][x] is P applied to the output of box b
// for the 6-bit input x standing in its place, rotated right by one bit like
// the halves it is combined with.
struct SBoxPermutation {
    std::uint32_t entries[8][64] = {};

    constexpr SBoxPermutation() {
        for (int box = 0; box < 8; ++box) {
            for (int x = 0; x < 64; ++x) {
                const int row = ((x >> 4) & 2) | (x & 1);
                const int column = (x >> 1) & 15;
                const int value = kSBoxes[box][row * 16 + column];
                std::uint32_t permuted = 0;
                for (int out = 1; out <= 32; ++out) {
                    const int in = kPermutation[out - 1] - 1 - 4 * box;
                    if (in >= 0 && in < 4 && (value & (8 >> in)))
                        permuted |= static_cast<std::uint32_t>(Bit(out, 32));
                }
                entries[box][x] = RotateRight(permuted, 1);
            }
        }
    }
};

constexpr InverseTable kFinalPermutation(kInitialPermutation);
constexpr BytePermutation kInitial(kInitialPermutation);
constexpr BytePermutation kFinal(kFinalPermutation.positions);
constexpr SBoxPermutation kSBoxP;

std::uint32_t ByteSwap(std::uint32_t x) {
    return __builtin_bswap32(x);
}

// f(R, K) for a half r kept rotated right by one bit, the result likewise.
std::uint32_t RoundFunction(std::uint32_t r, const std::uint32_t* subkey) {
    const std::uint32_t odd = r ^ subkey[0];
    const std::uint32_t even = RotateLeft(r, 4) ^ subkey[1];
    const auto& sp = kSBoxP.entries;
    return sp[0][(odd >> 26) & 63] | sp[2][(odd >> 18) & 63] | sp[4][(odd >> 10) & 63] |
           sp[6][(odd >> 2) & 63] | sp[1][(even >> 26) & 63] | sp[3][(even >> 18) & 63] |
           sp[5][(even >> 10) & 63] | sp[7][(even >> 2) & 63];
}

// One block as a big-endian number. Deciphering runs the rounds with the
// subkeys in reverse order.
std::uint64_t TransformBlock(std::uint64_t block, const DesKeySchedule& schedule, bool decipher) {
    const std::uint64_t permuted = kInitial.Apply(block);
    // The variant's difference: the halves are read least significant byte first.
    std::uint32_t left = RotateRight(ByteSwap(static_cast<std::uint32_t>(permuted >> 32)), 1);
    std::uint32_t right = RotateRight(ByteSwap(static_cast<std::uint32_t>(permuted)), 1);
    for (int round = 0; round < 16; ++round) {
        const auto index = static_cast<std::size_t>(decipher ? 15 - round : round);
        const std::uint32_t next = left ^ RoundFunction(right, &schedule.subkeys[2 * index]);
        left = right;
        right = next;
    }
    const std::uint64_t preOutput = (std::uint64_t{ByteSwap(RotateLeft(right, 1))} << 32) |
                                    std::uint64_t{ByteSwap(RotateLeft(left, 1))};
    return kFinal.Apply(preOutput);
}

std::uint64_t EncryptWord(std::uint64_t block, const DesKeySchedule& schedule) {
    return TransformBlock(block, schedule, false);
}

std::uint64_t DecryptWord(std::uint64_t block, const DesKeySchedule& schedule) {
    return TransformBlock(block, schedule, true);
}

std::uint64_t LoadBlock(const unsigned char* bytes) {
    std::uint64_t word = 0;
    for (int i = 0; i < 8; ++i)
        word = (word << 8) | bytes[i];
    return word;
}

void StoreBlock(std::uint64_t word, unsigned char* bytes) {
    for (int i = 7; i >= 0; --i) {
        bytes[i] = static_cast<unsigned char>(word);
        word >>= 8;
    }
}

std::uint32_t RotateLeft28(std::uint32_t half, int count) {
    return ((half << count) | (half >> (28 - count))) & 0x0FFFFFFF;
}

bool UsableKey(const char* key, int keyLength) {
    return key != nullptr && keyLength >= 8;
}

} // namespace

DesKeySchedule DesMakeKeySchedule(const unsigned char* key) {
    const std::uint64_t keyBits = LoadBlock(key);
    std::uint64_t chosen = 0;
    for (int out = 1; out <= 56; ++out) {
        if (keyBits & Bit(kPermutedChoice1[out - 1], 64))
            chosen |= Bit(out, 56);
    }
    std::uint32_t c = static_cast<std::uint32_t>(chosen >> 28) & 0x0FFFFFFF;
    std::uint32_t d = static_cast<std::uint32_t>(chosen) & 0x0FFFFFFF;
    DesKeySchedule schedule{};
    for (int round = 0; round < 16; ++round) {
        c = RotateLeft28(c, kLeftShifts[round]);
        d = RotateLeft28(d, kLeftShifts[round]);
        const std::uint64_t cd = (std::uint64_t{c} << 28) | d;
        std::uint64_t subkey = 0;
        for (int out = 1; out <= 48; ++out) {
            if (cd & Bit(kPermutedChoice2[out - 1], 56))
                subkey |= Bit(out, 48);
        }
        // The 6-bit pieces of boxes 1, 3, 5, 7 and of boxes 2, 4, 6, 8 where
        // the round function meets them.
        const std::size_t firstKey = 2 * static_cast<std::size_t>(round);
        for (int pair = 0; pair < 4; ++pair) {
            const std::uint64_t odd = (subkey >> (42 - 12 * pair)) & 63;
            const std::uint64_t even = (subkey >> (36 - 12 * pair)) & 63;
            schedule.subkeys[firstKey] |= static_cast<std::uint32_t>(odd << kBoxInputShift[pair]);
            schedule.subkeys[firstKey + 1] |=
                static_cast<std::uint32_t>(even << kBoxInputShift[pair]);
        }
    }
    return schedule;
}

void DesEncryptBlock(unsigned char* block, const DesKeySchedule& schedule) {
    StoreBlock(EncryptWord(LoadBlock(block), schedule), block);
}

void DesDecryptBlock(unsigned char* block, const DesKeySchedule& schedule) {
    StoreBlock(DecryptWord(LoadBlock(block), schedule), block);
}

int DesEncrypt(const void* in, int length, void* out, int capacity, const char* key,
               int keyLength) {
    if (length < 0 || !UsableKey(key, keyLength))
        return -1;
    const long long size = static_cast<long long>(length) - length % 8 + 8;
    if (size > INT_MAX)
        return -1;
    if (capacity < size)
        return static_cast<int>(size);

    const DesKeySchedule schedule = DesMakeKeySchedule(reinterpret_cast<const unsigned char*>(key));
    const auto* text = static_cast<const unsigned char*>(in);
    auto* cipher = static_cast<unsigned char*>(out);
    std::uint64_t chain = 0;
    for (long long offset = 0; offset < size; offset += 8) {
        // The last block: the remaining text bytes, zero filler, the count.
        unsigned char work[8] = {};
        const long long count = length - offset < 8 ? length - offset : 8;
        if (count > 0)
            std::memcpy(work, text + offset, static_cast<std::size_t>(count));
        if (count < 8)
            work[7] = static_cast<unsigned char>(count);
        chain = EncryptWord(LoadBlock(work) ^ chain, schedule);
        StoreBlock(chain, cipher + offset);
    }
    return static_cast<int>(size);
}

int DesDecrypt(const void* in, int length, void* out, int capacity, const char* key,
               int keyLength) {
    if (length < 0 || !UsableKey(key, keyLength))
        return -1;
    const int size = length - length % 8;
    if (size < 8)
        return 0;
    if (capacity < size)
        return -1;

    const DesKeySchedule schedule = DesMakeKeySchedule(reinterpret_cast<const unsigned char*>(key));
    const auto* cipher = static_cast<const unsigned char*>(in);
    auto* text = static_cast<unsigned char*>(out);
    std::uint64_t chain = 0;
    for (int offset = 0; offset < size; offset += 8) {
        const std::uint64_t block = LoadBlock(cipher + offset);
        StoreBlock(DecryptWord(block, schedule) ^ chain, text + offset);
        chain = block;
    }
    // The count byte is signed: a wrong key or damaged data can make the
    // result negative, which every caller rejects.
    const int count = text[size - 1] < 128 ? text[size - 1] : text[size - 1] - 256;
    return size - 8 + count;
}

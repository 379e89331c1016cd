/*
 * Checks Crc32 against fixed values and shows that calls with different polynomials can be mixed
 * in any order without spoiling each other.
 */
#include "store/Crc32.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace {

std::uint32_t Crc(const std::string& text, std::uint32_t polynomial = kCrc32Polynomial) {
    return Crc32(text.data(), static_cast<int>(text.size()), polynomial);
}

} // namespace

TEST(Crc32, PublishedBzip2CheckValues) {
    EXPECT_EQ(Crc("abc"), 0x648CBB73u);
    EXPECT_EQ(Crc("123456789"), 0xFC891918u);
    EXPECT_EQ(Crc(""), 0u);
    // A negative length gives 0, just like empty text.
    EXPECT_EQ(Crc32("abc", -1, kCrc32Polynomial), 0u);
    std::string counting;
    for (int round = 0; round < 4; ++round)
        for (int i = 0; i < 256; ++i)
            counting += static_cast<char>(i);
    EXPECT_EQ(Crc(counting), 0xE5A3C1ECu);
}

// Values for another polynomial from a bit-by-bit reference in Python.
TEST(Crc32, AnotherPolynomialRebuildsTheTableAndBackAgain) {
    EXPECT_EQ(Crc("123456789", 0x1EDC6F41), 0x05440F15u);
    EXPECT_EQ(Crc("abc"), 0x648CBB73u);
    EXPECT_EQ(Crc("abc", 0x1EDC6F41), 0x2C2E6092u);
    // Called while the other polynomial was last in use; results for both must stay right
    // afterwards.
    Crc32InitTable();
    EXPECT_EQ(Crc("abc", 0x1EDC6F41), 0x2C2E6092u);
    EXPECT_EQ(Crc("abc"), 0x648CBB73u);
}

/*
 * Checks that ReadWavHeader accepts a plain 44-byte header followed by samples and refuses
 * anything laid out differently. The refusals start from one valid file, and each case spoils a
 * single property of it, so a failure points to one rule of the reader.
 */
#include "sound/WavHeader.h"

#include "SoundFixtures.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

using soundtest::MakeWav;
using Bytes = std::vector<std::uint8_t>;

// Mono 16-bit, so the block alignment is 2. The file has 44 + 100 = 144 bytes, and the damage
// cases depend on these numbers: 43 is one byte short of a header and a data size of 101 is one
// byte too many.
Bytes validWav() {
    return MakeWav(1, 22050, 16, Bytes(100, 0x11));
}

// Stores the low byte first, as RIFF fields require; the four bytes from at must already exist.
void set32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void set16(Bytes& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

TEST(WavHeader, ReadsTheCanonicalHeader) {
    const Bytes stereo8 = MakeWav(2, 11025, 8, Bytes(40, 0x80));
    const auto header = ReadWavHeader(stereo8.data(), stereo8.size());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->channels, 2);
    EXPECT_EQ(header->samplesPerSecond, 11025u);
    EXPECT_EQ(header->bitsPerSample, 8);
    EXPECT_EQ(header->blockAlign, 2);
    EXPECT_EQ(header->dataSize, 40u);
}

TEST(WavHeader, BytesAfterTheSamplesAreAllowed) {
    Bytes bytes = validWav();
    // No size field is updated, so these eight bytes lie outside both the data chunk and the RIFF
    // size.
    bytes.insert(bytes.end(), {'L', 'I', 'S', 'T', 0, 0, 0, 0});
    EXPECT_TRUE(ReadWavHeader(bytes.data(), bytes.size()));
}

TEST(WavHeader, RefusesEverythingButTheCanonicalLayout) {
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
    };
    // The size near 4 GiB guards against wrapping: 44 + 0xFFFFFFF0 is 28 in 32 bits, which would
    // seem to fit the file.
    const Case cases[] = {
        {"empty file", [](Bytes& b) { b.clear(); }},
        {"header cut short", [](Bytes& b) { b.resize(43); }},
        {"not RIFF", [](Bytes& b) { std::memcpy(&b[0], "RIFX", 4); }},
        {"not WAVE", [](Bytes& b) { std::memcpy(&b[8], "AVI ", 4); }},
        {"no fmt chunk", [](Bytes& b) { std::memcpy(&b[12], "fact", 4); }},
        {"longer fmt chunk", [](Bytes& b) { set32(b, 16, 18); }},
        {"no data chunk", [](Bytes& b) { std::memcpy(&b[36], "LIST", 4); }},
        {"chunk before the data",
         [](Bytes& b) {
             const Bytes extra{'f', 'a', 'c', 't', 4, 0, 0, 0, 1, 2, 3, 4};
             b.insert(b.begin() + 36, extra.begin(), extra.end());
             // The RIFF size is corrected for the 12 new bytes, leaving the position of the extra
             // chunk as the only reason to refuse.
             set32(b, 4, static_cast<std::uint32_t>(b.size() - 8));
         }},
        {"data past the end", [](Bytes& b) { set32(b, 40, 101); }},
        {"data size near 4 GiB", [](Bytes& b) { set32(b, 40, 0xFFFFFFF0u); }},
        {"RIFF size past the end", [](Bytes& b) { set32(b, 4, 0xFFFFFFFFu); }},
        {"RIFF size smaller than its chunks", [](Bytes& b) { set32(b, 4, 100); }},
        {"compressed format", [](Bytes& b) { set16(b, 20, 2); }},
        {"24-bit samples", [](Bytes& b) { set16(b, 34, 24); }},
        {"no channels", [](Bytes& b) { set16(b, 22, 0); }},
        {"six channels", [](Bytes& b) { set16(b, 22, 6); }},
        {"zero rate", [](Bytes& b) { set32(b, 24, 0); }},
        {"wrong block alignment", [](Bytes& b) { set16(b, 32, 4); }},
    };
    for (const Case& c : cases) {
        Bytes bytes = validWav();
        c.damage(bytes);
        EXPECT_FALSE(ReadWavHeader(bytes.data(), bytes.size())) << c.name;
    }
    EXPECT_FALSE(ReadWavHeader(nullptr, 0));
}

} // namespace

/*
 * Checks two sound effects byte by byte: each file is read whole, its header fields are compared
 * with one another and with the file's size, and its samples are then scanned for the loudest
 * value.
 */
#include "data/DataFiles.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

using namespace datatest;

namespace {

struct EffectCase {
    const char* file;
    double shortest;
    double longest;
};

// The game reads the canonical 44-byte header only: the format record at
// offset 20, the sample count at 40, samples from 44.
TEST(SoundFiles, EffectsAreCanonicalPcmOfTheRightLength) {
    for (const EffectCase& c :
         {EffectCase{"wav/i0.wav", 0.03, 0.08}, EffectCase{"wav/i1.wav", 0.3, 0.7}}) {
        SCOPED_TRACE(c.file);
        const auto bytes = ReadBytes(GameDir() / c.file);
        // Fatal, because the reads below use fixed offsets up to 43 and need the whole header.
        ASSERT_GE(bytes.size(), 44u);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
        EXPECT_EQ(U32(bytes, 4), bytes.size() - 8);
        EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(U32(bytes, 16), 16u);
        EXPECT_EQ(U16(bytes, 20), 1u) << "PCM";
        const int channels = U16(bytes, 22);
        const std::uint32_t rate = U32(bytes, 24);
        EXPECT_TRUE(channels == 1 || channels == 2);
        EXPECT_TRUE(rate == 22050 || rate == 44100);
        EXPECT_EQ(U32(bytes, 28), rate * channels * 2);
        EXPECT_EQ(U16(bytes, 32), channels * 2);
        EXPECT_EQ(U16(bytes, 34), 16u);
        EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
        const std::uint32_t dataBytes = U32(bytes, 40);
        EXPECT_EQ(dataBytes, bytes.size() - 44);
        // Two bytes a sample: 4410 data bytes of mono at 44100 give 2205 samples, 0.05 seconds,
        // within the first effect's range.
        const double seconds = dataBytes / 2.0 / channels / rate;
        EXPECT_GE(seconds, c.shortest);
        EXPECT_LE(seconds, c.longest);

        int peak = 0;
        // The bound leaves out an odd last byte. The lowest sample, -32768, counts as 32768 and so
        // fails the clipping check too.
        for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
            peak = std::max(peak, std::abs(static_cast<std::int16_t>(U16(bytes, i))));
        EXPECT_GT(peak, 8000) << "audible";
        EXPECT_LT(peak, 32767) << "not clipped";
    }
}

} // namespace

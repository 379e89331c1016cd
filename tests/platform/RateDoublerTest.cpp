// The music's rate doubler: the output at twice the rate must be the signal the input
// was sampled from, a fixed number of frames later, however the input is cut into pieces.

#include "platform/sdl/RateDoubler.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

using platform::RateDoubler;

constexpr double kPi = 3.14159265358979323846;
constexpr int kInputRate = 22050;
// Output frames the doubler runs behind its input.
constexpr int kDelay = 2 * RateDoubler::Reach;

// Interleaved stereo: a tone on the left, its opposite on the right.
std::vector<std::int16_t> Tone(double hertz, int rate, int frames, double amplitude) {
    std::vector<std::int16_t> samples;
    for (int frame = 0; frame < frames; ++frame) {
        const double value = amplitude * std::sin(2 * kPi * hertz * frame / rate);
        samples.push_back(static_cast<std::int16_t>(std::lround(value)));
        samples.push_back(static_cast<std::int16_t>(std::lround(-value)));
    }
    return samples;
}

std::vector<std::int16_t> Doubled(const std::vector<std::int16_t>& input, int piece) {
    RateDoubler doubler;
    std::vector<std::int16_t> output;
    const int frames = static_cast<int>(input.size() / 2);
    for (int start = 0; start < frames; start += piece)
        doubler.process(input.data() + 2 * start, std::min(piece, frames - start), output);
    return output;
}

TEST(RateDoubler, ATonePlaysAtTwiceTheRateAfterAFixedDelay) {
    const int frames = 4000;
    const auto output = Doubled(Tone(1000, kInputRate, frames, 12000), frames);
    ASSERT_EQ(output.size(), 4u * frames);
    const auto expected = Tone(1000, 2 * kInputRate, 2 * frames, 12000);
    int worst = 0;
    // Past the filter's first reach, where it still hears the silence before the tone.
    for (int frame = 2 * kDelay; frame < 2 * frames; ++frame) {
        for (int channel = 0; channel < 2; ++channel) {
            const int got = output[2 * frame + channel];
            const int wanted = expected[2 * (frame - kDelay) + channel];
            worst = std::max(worst, std::abs(got - wanted));
        }
    }
    EXPECT_LE(worst, 12);
}

TEST(RateDoubler, PiecesOfAnySizeGiveTheSameOutput) {
    const auto input = Tone(3100, kInputRate, 1000, 30000);
    const auto whole = Doubled(input, 1000);
    for (int piece : {1, 7, 256, 999})
        EXPECT_EQ(Doubled(input, piece), whole) << "pieces of " << piece;
}

TEST(RateDoubler, FullScaleSamplesClipInsteadOfWrappingAround) {
    // A square wave at full scale overshoots between its frames next to each edge.
    const int frames = 200;
    std::vector<std::int16_t> input;
    for (int frame = 0; frame < frames; ++frame) {
        const std::int16_t value = frame / 4 % 2 ? 32767 : -32768;
        input.insert(input.end(), {value, value});
    }
    const auto output = Doubled(input, frames);
    // Output frame kDelay + 2 m + 1 lies between input frames m and m + 1.
    for (int m = 0; kDelay + 2 * m + 1 < 2 * frames; ++m) {
        const int left = input[2 * m];
        if (left != input[2 * (m + 1)])
            continue;
        const int between = output[2 * (kDelay + 2 * m + 1)];
        EXPECT_EQ(between < 0, left < 0) << "between input frames " << m << " and " << m + 1;
    }
}

} // namespace

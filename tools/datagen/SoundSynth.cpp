#include "SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace datagen {
namespace {

std::int16_t ToSample(double v) {
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
}

// A fixed-seed generator so every build makes the same noise.
class Noise {
public:
    double Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 24) * 2 - 1;
    }

private:
    std::uint32_t state_ = 20261217u;
};

// A soft start so no tone begins with a step.
double Attack(double t, double seconds) {
    return t < seconds ? t / seconds : 1.0;
}

} // namespace

std::vector<std::int16_t> SynthesizeClick() {
    const int count = kSoundRate * 45 / 1000;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
    Noise noise;
    double low = 0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSoundRate;
        // A wooden tap: a falling blip over a short burst of darkened noise.
        const double pitch = 1900 - 9000 * t;
        const double blip = std::sin(2 * M_PI * pitch * t) * std::exp(-t * 130);
        low += (noise.Next() - low) * 0.35;
        const double tap = low * std::exp(-t * 260);
        samples[static_cast<std::size_t>(i)] =
            ToSample((0.55 * blip + 0.45 * tap) * Attack(t, 0.0008) * 0.8);
    }
    return samples;
}

std::vector<std::int16_t> SynthesizeChime() {
    const int count = kSoundRate * 600 / 1000;
    std::vector<double> mix(static_cast<std::size_t>(count), 0.0);
    // Three bell strokes rising through a major triad.
    const double notes[] = {1318.51, 1661.22, 1975.53};
    const double partials[][2] = {{1.0, 1.0}, {2.76, 0.35}, {5.40, 0.18}, {8.93, 0.08}};
    for (int n = 0; n < 3; ++n) {
        const int start = kSoundRate * 55 * n / 1000;
        for (int i = start; i < count; ++i) {
            const double t = static_cast<double>(i - start) / kSoundRate;
            double v = 0;
            for (const auto& p : partials)
                v +=
                    p[1] * std::sin(2 * M_PI * notes[n] * p[0] * t) * std::exp(-t * (5 + 4 * p[0]));
            mix[static_cast<std::size_t>(i)] += v * Attack(t, 0.002) * 0.22;
        }
    }
    std::vector<std::int16_t> samples(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const double t = static_cast<double>(i) / kSoundRate;
        // The tail fades to silence before the end.
        const double fade = std::min(1.0, (0.6 - t) / 0.08);
        samples[i] = ToSample(mix[i] * fade);
    }
    return samples;
}

} // namespace datagen

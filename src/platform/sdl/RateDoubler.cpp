#include "platform/sdl/RateDoubler.h"

#include <algorithm>

namespace platform {
namespace {

constexpr int Channels = 2;

// sinc(k - 1/2) under a Blackman window reaching Reach + 1/2 input frames, scaled so that
// a steady signal keeps its level: c[k - 1] weighs the frames k - 1 before and k after the
// point between two frames.
constexpr float Weights[RateDoubler::Reach] = {0.627753f, -0.186902f, 0.089052f, -0.044455f,
                                               0.020883f, -0.008619f, 0.002834f, -0.000547f};

// Rounded half away from zero, as lround would, without a library call per sample.
std::int16_t toSample(float value) {
    const float clipped = std::clamp(value, -32768.0f, 32767.0f);
    return static_cast<std::int16_t>(clipped < 0 ? clipped - 0.5f : clipped + 0.5f);
}

} // namespace

void RateDoubler::process(const std::int16_t* in, int frames, std::vector<std::int16_t>& out) {
    if (frames <= 0)
        return;
    const std::size_t kept = std::size_t{2} * Reach * Channels;
    window_.resize(kept);
    window_.insert(window_.end(), in, in + static_cast<std::size_t>(frames) * Channels);
    out.reserve(out.size() + static_cast<std::size_t>(frames) * 2 * Channels);
    for (int frame = 0; frame < frames; ++frame) {
        // The point lies between frames `before` and `before + 1` of the window.
        const std::size_t before = static_cast<std::size_t>(frame) + Reach;
        for (int channel = 0; channel < Channels; ++channel)
            out.push_back(toSample(window_[before * Channels + channel]));
        for (int channel = 0; channel < Channels; ++channel) {
            float between = 0.0f;
            for (int k = 1; k <= Reach; ++k) {
                between += Weights[k - 1] * (window_[(before + 1 - k) * Channels + channel] +
                                             window_[(before + k) * Channels + channel]);
            }
            out.push_back(toSample(between));
        }
    }
    window_.erase(window_.begin(), window_.end() - static_cast<std::ptrdiff_t>(kept));
}

} // namespace platform

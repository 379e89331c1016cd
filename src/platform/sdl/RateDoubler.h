#pragma once

// Doubles the sample rate of interleaved 16-bit stereo: every input frame comes out as it
// is, and between two input frames comes one interpolated by a 16-tap windowed-sinc
// half-band filter (flat within 0.01 dB up to 0.35 of the input rate, -0.25 dB at 0.4,
// and every image of what lies below 0.35 of the input rate at least 60 dB down). The
// output runs eight input frames behind the input; the filter's memory carries over from
// one call to the next, so a stream may come in pieces of any size.

#include <cstdint>
#include <vector>

namespace platform {

class RateDoubler {
public:
    // Input frames the filter reaches on each side of the point it interpolates.
    static constexpr int Reach = 8;

    // Appends 2 * frames output frames to `out`.
    void process(const std::int16_t* in, int frames, std::vector<std::int16_t>& out);

private:
    // The last 2 * Reach input frames, then the frames of the current call.
    std::vector<float> window_ = std::vector<float>(std::size_t{2} * Reach * 2, 0.0f);
};

} // namespace platform

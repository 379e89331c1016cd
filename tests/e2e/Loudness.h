#pragma once

// EBU R128 loudness of stereo samples at 44.1 kHz (signed 16-bit, channels
// interleaved), as ffmpeg's ebur128 filter measures it. The samples go to a file
// in the folder given; ffmpeg must be installed (scripts/install-deps).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace e2e {

struct Loudness {
    double integrated = 0;   // LUFS, gated, over the whole of the samples
    double maxMomentary = 0; // LUFS, the loudest 400 ms
};

// Nothing when ffmpeg could not be run or said nothing the test can read.
std::optional<Loudness> MeasureLoudness(const std::vector<std::int16_t>& samples,
                                        const std::filesystem::path& folder);

} // namespace e2e

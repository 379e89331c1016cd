#pragma once

#include <cstdint>
#include <vector>

namespace datagen {

// The canonical RIFF/WAVE form the game reads: a 44-byte header (a 16-byte
// fmt chunk, then the data chunk) followed by 16-bit PCM samples.
std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate,
                                    int channels);

} // namespace datagen

#pragma once

#include <cstdint>
#include <vector>

namespace datagen {

constexpr int kSoundRate = 44100;

// wav/i0.wav: the short soft click of a control, mono.
std::vector<std::int16_t> SynthesizeClick();
// wav/i1.wav: the bright rising chime of a cascade, mono.
std::vector<std::int16_t> SynthesizeChime();

} // namespace datagen

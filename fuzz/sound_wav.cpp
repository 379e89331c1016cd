// The WAV header reader on arbitrary bytes: whatever it accepts, every sample byte it
// promises must lie inside the input.

#include "sound/WavHeader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto header = ReadWavHeader(data, size);
    if (!header)
        return 0;
    const platform::PcmView pcm = PcmOf(*header, data + WavHeader::kSize);
    // Touching every promised byte lets the address sanitizer catch one past the input.
    volatile std::uint8_t last = 0;
    for (std::size_t i = 0; i < pcm.size; ++i)
        last = pcm.samples[i];
    (void)last;
    return 0;
}

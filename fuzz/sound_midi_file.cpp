// The MIDI file check on arbitrary bytes, with the address sanitizer watching
// every byte it reads; whatever it accepts holds a header and a track.

#include "sound/MidiFileCheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!HoldsTogetherAsMidi(data, size))
        return 0;
    // Touching the last byte of a header and a track's head lets the address
    // sanitizer catch a check that let a shorter file by.
    volatile std::uint8_t last = data[8 + 6 + 8 - 1];
    (void)last;
    return 0;
}

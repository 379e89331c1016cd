#pragma once

#include "platform/Audio.h"

#include <cstddef>
#include <cstdint>
#include <optional>

// The canonical 44-byte header of the game's WAV files: "RIFF", its size, "WAVE", a 16-byte
// "fmt " chunk whose format record sits at offset 20, and "data" at offset 36 with its byte
// count at offset 40; the samples follow from offset 44. Only this layout plays: a file
// with any other chunk before its samples, or that promises more bytes than it holds,
// is refused rather than guessed at.
struct WavHeader {
    static constexpr std::size_t kSize = 44;
    static constexpr std::uint16_t kPcm = 1;
    // The largest sound file read at all: six minutes of CD sound, where the
    // game's effects take a fraction of a second.
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSecond = 0;
    std::uint32_t averageBytesPerSecond = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint32_t dataSize = 0;
};

// The header of a playable file of this many bytes: PCM of 8 or 16 bits, 1 or 2 channels,
// a consistent block alignment, and all dataSize sample bytes present. Anything else
// gives nothing.
std::optional<WavHeader> ReadWavHeader(const std::uint8_t* bytes, std::size_t size);

// The samples of a file with this header, for the platform's voices.
platform::PcmView PcmOf(const WavHeader& header, const std::uint8_t* samples);

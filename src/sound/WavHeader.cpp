/*
 * Checks a WAV header held in memory and describes its samples for the platform's audio.
 * ReadWavHeader matches the fixed layout first, then copies the fields, then tests sizes and
 * format, giving nothing at the first failed test. PcmOf repeats none of these tests, so it relies
 * on a header that has passed them.
 */
#include "sound/WavHeader.h"

#include <cstring>

namespace {

std::uint16_t u16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

std::uint32_t u32(const std::uint8_t* at) {
    // Each byte is widened before its shift; as a plain int, a top byte of 128 or more would be
    // shifted into the sign bit.
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

bool idAt(const std::uint8_t* bytes, std::size_t offset, const char (&id)[5]) {
    return std::memcmp(bytes + offset, id, 4) == 0;
}

constexpr std::uint32_t kFormatChunkSize = 16;
// "WAVE", the fmt chunk and the data chunk's header, all counted by the RIFF size.
constexpr std::uint64_t kRiffOverhead = 4 + 8 + kFormatChunkSize + 8;

} // namespace

std::optional<WavHeader> ReadWavHeader(const std::uint8_t* bytes, std::size_t size) {
    // Must come first: the reads below use fixed offsets up to byte 43 without further bounds
    // checks.
    if (!bytes || size < WavHeader::kSize)
        return std::nullopt;
    if (!idAt(bytes, 0, "RIFF") || !idAt(bytes, 8, "WAVE") || !idAt(bytes, 12, "fmt ") ||
        u32(bytes + 16) != kFormatChunkSize || !idAt(bytes, 36, "data"))
        return std::nullopt;

    WavHeader header;
    header.formatTag = u16(bytes + 20);
    header.channels = u16(bytes + 22);
    header.samplesPerSecond = u32(bytes + 24);
    header.averageBytesPerSecond = u32(bytes + 28);
    header.blockAlign = u16(bytes + 32);
    header.bitsPerSample = u16(bytes + 34);
    header.dataSize = u32(bytes + 40);

    // Sizes are compared in 64 bits so no count near 4 GiB can wrap past the check.
    const std::uint64_t riffSize = u32(bytes + 4);
    const std::uint64_t dataEnd = std::uint64_t{WavHeader::kSize} + header.dataSize;
    // For 100 sample bytes, dataEnd is 144 and the RIFF size must be at least 136. Extra bytes
    // after the samples are accepted.
    if (dataEnd > size || riffSize < kRiffOverhead + header.dataSize || riffSize + 8 > size)
        return std::nullopt;

    if (header.formatTag != WavHeader::kPcm)
        return std::nullopt;
    if (header.bitsPerSample != 8 && header.bitsPerSample != 16)
        return std::nullopt;
    if (header.channels != 1 && header.channels != 2)
        return std::nullopt;
    // 16-bit stereo needs a blockAlign of 2 * (16 / 8) = 4.
    if (header.samplesPerSecond == 0 ||
        header.blockAlign != header.channels * (header.bitsPerSample / 8))
        return std::nullopt;
    return header;
}

platform::PcmView PcmOf(const WavHeader& header, const std::uint8_t* samples) {
    platform::PcmView pcm;
    pcm.format.channels = header.channels;
    pcm.format.samplesPerSecond = static_cast<int>(header.samplesPerSecond);
    pcm.format.bitsPerSample = header.bitsPerSample;
    pcm.samples = samples;
    pcm.size = header.dataSize;
    return pcm;
}

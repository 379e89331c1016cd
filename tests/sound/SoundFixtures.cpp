/*
 * Builds small WAV and MIDI files byte by byte for the sound tests and writes them to disk. The
 * private helpers append numbers to a growing vector: WAV takes them low byte first, MIDI high
 * byte first, so the two families must not be mixed. Lengths stand before the data in both
 * formats, so the samples or the track are made first and the headers are written around them.
 */
#include "SoundFixtures.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace soundtest {
namespace {

void put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The low half goes first, so 0x12345678 becomes 78 56 34 12.
void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

void putId(std::vector<std::uint8_t>& out, const char* id) {
    out.insert(out.end(), id, id + 4);
}

void putBig32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A MIDI variable-length quantity.
void putDelta(std::vector<std::uint8_t>& out, std::uint32_t ticks) {
    // The last group of seven bits has no top bit, and the groups put in front of it do: 192 ticks
    // become 0x81 0x40. Zero skips the loop and gives a single 0x00.
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(ticks & 0x7F)};
    while (ticks >>= 7)
        bytes.insert(bytes.begin(), static_cast<std::uint8_t>(0x80 | (ticks & 0x7F)));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

} // namespace

std::vector<std::uint8_t> MakeWav(int channels, int samplesPerSecond, int bitsPerSample,
                                  const std::vector<std::uint8_t>& samples) {
    // Bytes in one frame over all channels: 2 for 16-bit mono, so 22050 Hz makes 44100 bytes a
    // second.
    const unsigned blockAlign = static_cast<unsigned>(channels * bitsPerSample / 8);
    std::vector<std::uint8_t> out;
    putId(out, "RIFF");
    // Counts what follows this field: 4 for WAVE, 24 for the format chunk and 8 for the data
    // chunk's header, plus the samples, which start at byte 44.
    put32(out, static_cast<std::uint32_t>(36 + samples.size()));
    putId(out, "WAVE");
    putId(out, "fmt ");
    put32(out, 16);
    // Format 1 is plain PCM.
    put16(out, 1);
    put16(out, static_cast<unsigned>(channels));
    put32(out, static_cast<std::uint32_t>(samplesPerSecond));
    put32(out, static_cast<std::uint32_t>(samplesPerSecond) * blockAlign);
    put16(out, blockAlign);
    put16(out, static_cast<unsigned>(bitsPerSample));
    putId(out, "data");
    put32(out, static_cast<std::uint32_t>(samples.size()));
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
}

std::vector<std::uint8_t> ToneWav(int milliseconds, int samplesPerSecond, int channels,
                                  int amplitude) {
    const int frames = samplesPerSecond * milliseconds / 1000;
    std::vector<std::uint8_t> samples;
    for (int i = 0; i < frames; ++i) {
        // At 441 Hz a period is exactly 100 frames at 44100 Hz, so frame 25 falls on the crest and
        // the full amplitude is reached. The amplitude must fit a signed 16-bit sample.
        const double phase = 2 * M_PI * 441.0 * i / samplesPerSecond;
        const auto value = static_cast<std::int16_t>(std::lround(amplitude * std::sin(phase)));
        for (int c = 0; c < channels; ++c)
            put16(samples, static_cast<std::uint16_t>(value));
    }
    return MakeWav(channels, samplesPerSecond, 16, samples);
}

std::vector<std::uint8_t> NoteMidi(int milliseconds) {
    // 480 ticks a quarter note at the default 120 beats a minute: 960 ticks a second.
    const auto length = static_cast<std::uint32_t>(milliseconds * 960 / 1000);
    // At tick 0, channel 0 picks program 0, the piano, and key 60 starts at velocity 110. The
    // note's length follows as the delay before the key is released.
    std::vector<std::uint8_t> track{0x00, 0xC0, 0x00, 0x00, 0x90, 60, 110};
    putDelta(track, length);
    track.insert(track.end(), {0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00});

    std::vector<std::uint8_t> out;
    putId(out, "MThd");
    putBig32(out, 6);
    // Format 0, one track, and 0x01E0 = 480 ticks a quarter note, which the tick count above
    // depends on.
    out.insert(out.end(), {0, 0, 0, 1, 0x01, 0xE0});
    putId(out, "MTrk");
    putBig32(out, static_cast<std::uint32_t>(track.size()));
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const auto parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent, and there is then no folder to create.
    if (!parent.empty())
        std::filesystem::create_directories(parent);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // A failed assertion leaves only this function, so the calling test carries on with the
    // failure recorded.
    ASSERT_TRUE(file.good()) << path;
}

} // namespace soundtest

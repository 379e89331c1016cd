/*
 * Walks the chunks of a MIDI file from its start and accepts it once the header's values are in
 * range and as many tracks as it declares have been found. NextChunk does the bounds checking, so
 * the header fields are read only after it has succeeded.
 */
#include "sound/MidiFileCheck.h"

#include "platform/Files.h"

#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kChunkHeadSize = 8;
constexpr std::uint32_t kMinHeaderLength = 6;

std::uint32_t Big16(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 8 | p[1];
}

std::uint32_t Big32(const std::uint8_t* p) {
    return Big16(p) << 16 | Big16(p + 2);
}

struct Chunk {
    const std::uint8_t* type = nullptr;
    std::uint32_t length = 0;
    const std::uint8_t* data = nullptr;

    bool Is(const char* name) const { return std::memcmp(type, name, 4) == 0; }
};

// The chunk at `at`, which then moves past it; false when the chunk does not
// lie whole inside the file.
bool NextChunk(const std::uint8_t* bytes, std::size_t size, std::size_t& at, Chunk& chunk) {
    // at starts at 0 and moves only past chunks that fit, so size - at cannot wrap.
    if (size - at < kChunkHeadSize) {
        return false;
    }
    chunk.type = bytes + at;
    chunk.length = Big32(bytes + at + 4);
    // Subtracting keeps a huge length from overflowing a sum. With size 20 and at 0, 12 bytes
    // remain for data: length 12 passes, 13 fails.
    if (chunk.length > size - at - kChunkHeadSize) {
        return false;
    }
    chunk.data = bytes + at + kChunkHeadSize;
    at += kChunkHeadSize + chunk.length;
    return true;
}

} // namespace

bool HoldsTogetherAsMidi(const std::uint8_t* bytes, std::size_t size) {
    std::size_t at = 0;
    Chunk header;
    if (!bytes || !NextChunk(bytes, size, at, header) || !header.Is("MThd") ||
        header.length < kMinHeaderLength) {
        return false;
    }
    const std::uint32_t format = Big16(header.data);
    const std::uint32_t tracks = Big16(header.data + 2);
    const std::uint32_t division = Big16(header.data + 4);
    if (format > 2 || tracks == 0 || (format == 0 && tracks != 1) || division == 0) {
        return false;
    }
    // Each pass moves at least 8 bytes on or fails, so the loop ends whatever track count the
    // header claims.
    for (std::uint32_t found = 0; found < tracks;) {
        Chunk chunk;
        if (!NextChunk(bytes, size, at, chunk)) {
            return false;
        }
        found += chunk.Is("MTrk");
    }
    return true;
}

bool IsPlayableMidiFile(const char* path) {
    std::vector<std::uint8_t> bytes;
    return platform::ReadWholeFile(path, kMaxMidiFileBytes, bytes) &&
           HoldsTogetherAsMidi(bytes.data(), bytes.size());
}

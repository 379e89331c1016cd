#pragma once

#include "sound/WavHeader.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {
class Audio;
}

// One effect on a voice of its own: the WAV file read into memory, its samples handed once
// to a platform voice, which then plays at its own volume.
class OSoundData {
public:
    explicit OSoundData(platform::Audio* device);
    ~OSoundData();
    OSoundData(const OSoundData&) = delete;
    OSoundData& operator=(const OSoundData&) = delete;

    // Reads the file; true only for a well-formed WAV file that holds all its samples.
    bool MapFile(const char* path);
    // MapFile, then a voice of the device filled with the samples; true when it exists.
    bool Create(const char* path);
    // 0 … 65535, mapped to -30 dB … 0 dB.
    void SetVolume(int volume);
    void Play(bool restart);
    void Rewind();
    void UnmapFile();
    // Copies up to length sample bytes from the read position. Past the end of the samples
    // the rest of destination is filled with silence; the count of real bytes is returned.
    int Read(std::uint8_t* destination, int length);
    std::uint32_t GetDataSize() const;

    // The buffer volume in hundredths of a decibel for a volume of 0 … 65535.
    static int VolumeToCentibels(int volume);

private:
    std::vector<std::uint8_t> view;
    std::optional<WavHeader> format;
    std::uint64_t readPosition = 0;
    std::uint32_t dataSize = 0;
    int voice = -1;
    platform::Audio* device;
};

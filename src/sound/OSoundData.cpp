/*
 * Loads a WAV file, checks its header and copies its samples into a voice of the audio device,
 * which later calls address by number. Create runs the whole path: MapFile fills view and format,
 * Read copies the samples out, and createVoice receives them. While voice is negative, playing and
 * setting the volume do nothing.
 */
#include "sound/OSoundData.h"

#include "platform/Audio.h"
#include "platform/Files.h"
#include "sound/Volume.h"

#include <algorithm>
#include <cstring>

OSoundData::OSoundData(platform::Audio* audio) : device(audio) {}

OSoundData::~OSoundData() {
    UnmapFile();
    if (voice >= 0)
        device->destroyVoice(voice);
}

bool OSoundData::MapFile(const char* path) {
    UnmapFile();
    if (!platform::ReadWholeFile(path, WavHeader::kMaxFileBytes, view))
        return false;
    format = ReadWavHeader(view.data(), view.size());
    if (!format) {
        UnmapFile();
        return false;
    }
    dataSize = format->dataSize;
    readPosition = WavHeader::kSize;
    return true;
}

bool OSoundData::Create(const char* path) {
    if (!device || !MapFile(path))
        return false;
    std::vector<std::uint8_t> samples(dataSize);
    Rewind();
    Read(samples.data(), static_cast<int>(samples.size()));
    voice = device->createVoice(PcmOf(*format, samples.data()));
    return voice >= 0;
}

void OSoundData::SetVolume(int volume) {
    if (voice >= 0)
        device->setVoiceVolume(voice, VolumeToCentibels(volume));
}

void OSoundData::Play(bool restart) {
    if (voice >= 0)
        device->playVoice(voice, restart);
}

void OSoundData::Rewind() {
    if (format)
        readPosition = WavHeader::kSize;
}

void OSoundData::UnmapFile() {
    view.clear();
    // clear keeps the capacity, so this asks for the file's memory to be given back as well.
    view.shrink_to_fit();
    format.reset();
    dataSize = 0;
    readPosition = 0;
}

int OSoundData::Read(std::uint8_t* destination, int length) {
    // Summed in 64 bits, as a dataSize near the 32-bit limit would wrap once the header is added.
    const std::uint64_t end = WavHeader::kSize + std::uint64_t{dataSize};
    if (!format || length <= 0 || readPosition >= end)
        return 0;
    const std::uint64_t left = end - readPosition;
    const auto wanted = static_cast<std::uint64_t>(length);
    const auto count = static_cast<std::size_t>(std::min(wanted, left));
    std::memcpy(destination, view.data() + readPosition, count);
    // With 10 bytes left and a length of 16, 10 are copied, 6 are filled and 10 is returned. 8-bit
    // WAV samples are unsigned, so their silence is the midpoint 0x80, not 0.
    if (wanted > left) {
        const std::uint8_t silence = format->bitsPerSample == 8 ? 0x80 : 0;
        std::memset(destination + count, silence, static_cast<std::size_t>(wanted - left));
    }
    readPosition += count;
    return static_cast<int>(count);
}

std::uint32_t OSoundData::GetDataSize() const {
    return format ? dataSize : 0;
}

// Linear in decibels: volume 0 gives -3000.
int OSoundData::VolumeToCentibels(int volume) {
    // Floating point, truncated toward zero: 32768 gives -1499, not -1500.
    return static_cast<int>((volume * (1.0 / kMaxVolume)) * 3000 - 3000);
}

#pragma once

#include "sound/OSoundData.h"
#include "sound/OVolumeOut.h"
#include "sound/Volume.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class OWindow;

namespace platform {
class Audio;
}

// The ids the game loads its effects under. Scoped names that are still the
// plain int ids OSound takes.
namespace SoundEffect {
enum : int {
    Click = 0,
    Cascade = 1,
};
} // namespace SoundEffect

// MemoryPlayback plays a whole file at a time, one sound at a time; DirectSound gives every
// effect a voice of its own.
enum class SoundMode { MemoryPlayback = 0, DirectSound = 1 };

// The game's short sound effects, loaded once under an id from "wav/i<id>.wav" and played on
// demand. Every call comes from the window's thread and none waits for a sound to end.
class OSound {
public:
    struct WavInfoStruct {
        std::string fileName;
        std::vector<std::uint8_t> bytes;
        std::unique_ptr<OSoundData> buffer;
    };

    OSound();
    ~OSound();
    OSound(const OSound&) = delete;
    OSound& operator=(const OSound&) = delete;

    // The window is not needed by this platform's device; the argument keeps the call the
    // same as its callers know it.
    bool SetMode(OWindow* window, SoundMode mode);
    bool Load(int id, const char* path);
    void Play(int id, bool restart);
    // -1 unloads every effect.
    void Unload(int id);
    void ReleaseDirectSound();
    void SetVolume(int volume);
    int GetVolume();
    std::unique_ptr<OSoundData> CreateSoundData(const char* path, platform::Audio* device);

    // Effects play only while set; the game screen and the options dialog write it.
    bool enabled = true;
    OVolumeOut waveVolume{VolumeLine::WaveOut};

private:
    void PlayFromMemory(const WavInfoStruct& effect, bool restart);

    // The backend this object was built on, held so that it and the voices made on it stay
    // valid when another backend is installed; device points to it while effects have
    // voices of their own.
    std::shared_ptr<platform::Audio> backend;
    platform::Audio* device = nullptr;
    int savedWaveVolume;
    int volume = kDefaultVolume;
    SoundMode mode = SoundMode::MemoryPlayback;
    std::map<int, WavInfoStruct> effects;
};

// Switches the sound object to its own voices and loads the click and cascade effects.
void LoadSounds(OSound& sound, OWindow* window);

// The process-wide sound object, null while there is none: the game builds it
// with its other process-wide objects, a test program may point it at its own.
extern OSound* g_sound;

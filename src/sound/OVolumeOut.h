#pragma once

#include <memory>

namespace platform {
class Audio;
class MixerLine;
} // namespace platform

// The kind of mixer line. The game builds only the first two.
enum class VolumeLine { WaveOut = 0, Synthesizer = 1, Speakers = 2 };

// Volume and mute of one line of the audio mixer: the wave output of the sound effects or
// the synthesizer of the music. The lines are the platform's in-process gains, so nothing
// here changes the system's volume. An instance whose line cannot be found is unavailable:
// its getters give -1 and its setters do nothing.
class OVolumeOut {
public:
    using ChangeCallback = void (*)(int volume, int user);

    explicit OVolumeOut(VolumeLine kind);
    virtual ~OVolumeOut();
    OVolumeOut(const OVolumeOut&) = delete;
    OVolumeOut& operator=(const OVolumeOut&) = delete;

    virtual bool IsAvailable();
    virtual void Unmute();
    virtual void Mute();
    virtual int GetSteps();
    virtual int GetMin();
    virtual int GetMax();
    virtual int GetVolume();
    // Values outside [GetMin(), GetMax()], compared unsigned, are ignored.
    virtual void SetVolume(unsigned volume);
    virtual void SetChangeCallback(ChangeCallback callback, int user);

private:
    bool OpenMixer();
    void CloseMixer();
    bool FindVolumeControl();
    void SetLineOn(bool on);
    void OnControlChange(unsigned controlId);

    VolumeLine kind;
    bool mixerOpen = false;
    bool lineFound = false;
    bool available = false;
    // Held, so the line stays valid when another backend is installed.
    std::shared_ptr<platform::Audio> mixer;
    platform::MixerLine* line = nullptr;
    unsigned controlId = 0;
    int minimum = -1;
    int maximum = -1;
    int steps = -1;
    ChangeCallback callback = nullptr;
    int user = 0;
};

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// What the game may ask of the sound hardware: short effects on voices of their own, a
// whole-sound "memory playback" path that plays one sound at a time, and two volume lines
// that scale everything the process plays. The lines are the process's own gains; no
// backend ever changes the system's mixer.

// The range of both backends' volume lines, which is also the range of the volumes the
// game stores.
constexpr int VolumeMinimum = 0;
constexpr int VolumeMaximum = 65535;

// The two lines of the mixer the game uses. The numbers are the kinds the game stores.
enum class AudioLine { Wave = 0, Synthesizer = 1 };

// Linear PCM as it lies in a sound file: unsigned 8-bit or signed little-endian 16-bit
// samples, channels interleaved.
struct PcmFormat {
    int channels = 0;
    int samplesPerSecond = 0;
    int bitsPerSample = 0;
};

// A view of PCM samples; the caller keeps the bytes alive for the length of the call.
struct PcmView {
    PcmFormat format;
    const std::uint8_t* samples = nullptr;
    std::size_t size = 0;
};

// One volume line: values from minimum() to maximum(), the default at start is maximum().
// Muting keeps the value but silences what the line carries.
class MixerLine {
public:
    virtual ~MixerLine() = default;

    virtual int minimum() const = 0;
    virtual int maximum() const = 0;
    virtual int steps() const = 0;
    // The current value, or -1 when the line cannot be read.
    virtual int volume() const = 0;
    // Values outside [minimum(), maximum()] are ignored.
    virtual void setVolume(int value) = 0;
    virtual void setOn(bool on) = 0;
    // Called with the line's new value after every change of its volume.
    virtual void setChangeListener(std::function<void(int)> listener) = 0;
};

class Audio {
public:
    virtual ~Audio() = default;

    // The line of this kind, or null when the backend has none.
    virtual MixerLine* line(AudioLine kind) = 0;

    // Opens the output device for effects; true when effects can be heard. Calling it again
    // after success is cheap.
    virtual bool openEffects() = 0;

    // A voice holding a copy of the samples, or -1 when the device is not open or the
    // format cannot be played.
    virtual int createVoice(const PcmView& pcm) = 0;
    virtual void destroyVoice(int voice) = 0;
    // Attenuation in hundredths of a decibel, 0 (full) down to -10000.
    virtual void setVoiceVolume(int voice, int centibels) = 0;
    // A voice that still plays goes on from where it is unless restart is set.
    virtual void playVoice(int voice, bool restart) = 0;

    // Plays a whole sound from the caller's bytes. Without restart the sound is dropped
    // (false) while another effect still plays; with restart it cuts that effect off.
    virtual bool playMemory(const PcmView& pcm, bool restart) = 0;
};

// The installed backend, valid until another is installed; asking before any was installed
// ends the process with a message.
Audio& audio();
// The installed backend for keeping: the sound objects hold it, so it outlives its
// replacement for as long as they do.
std::shared_ptr<Audio> holdAudio();
// Replaces the backend; a null one leaves audio uninstalled.
void installAudio(std::shared_ptr<Audio> backend);

} // namespace platform

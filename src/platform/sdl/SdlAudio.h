#pragma once

// The real sound backend, on SDL2_mixer: one mixer channel per effect voice, one more for
// memory playback, and SDL2_mixer's music stream for MIDI, rendered by FluidSynth
// (FluidSynthMusic.h) with the General MIDI soundfont of the timgm6mb-soundfont package (or
// those SDL_SOUNDFONTS lists, when set).
// The volume lines are gains inside this process; the system mixer is never touched.
// Without an audio device or a soundfont every call fails quietly and nothing is heard.
// The lines work with or without a device, so volumes still round-trip through the options.

#include "platform/Audio.h"
#include "platform/Sequencer.h"

#include <memory>
#include <vector>

namespace platform {

class FluidSynthMusic;

class SdlAudio : public Audio {
public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    MixerLine* line(AudioLine kind) override;
    bool openEffects() override;
    int createVoice(const PcmView& pcm) override;
    void destroyVoice(int voice) override;
    void setVoiceVolume(int voice, int centibels) override;
    void playVoice(int voice, bool restart) override;
    bool playMemory(const PcmView& pcm, bool restart) override;

private:
    class Line;
    struct Sound;
    struct Voice;

    void applyEffectVolumes();
    Voice* findVoice(int voice) const;

    std::unique_ptr<Line> waveLine_;
    std::unique_ptr<Line> synthLine_;
    bool deviceHeld_ = false;
    bool openFailed_ = false;
    std::unique_ptr<Sound> memorySound_;
    std::vector<std::unique_ptr<Voice>> voices_;
};

class SdlSequencer : public Sequencer {
public:
    SdlSequencer();
    ~SdlSequencer() override;
    SdlSequencer(const SdlSequencer&) = delete;
    SdlSequencer& operator=(const SdlSequencer&) = delete;

    bool open(const std::string& path) override;
    void play() override;
    void close() override;
    Mode mode() override;

private:
    bool deviceHeld_ = false;
    bool deviceFailed_ = false;
    // The device's synthesizer while it holds this sequencer's track.
    FluidSynthMusic* music_ = nullptr;
};

} // namespace platform

#pragma once

// The game's tunes, rendered by one FluidSynth synthesizer straight into SDL_mixer's music
// stream (Mix_HookMusic). SDL_mixer's own MIDI player builds a synthesizer for every tune
// with FluidSynth's defaults: 256 voices, reverb and chorus, and the soundfont loaded again
// each time. Ours is built once, with what four-part tunes need, and renders nothing while
// nothing sounds. `SynthSetup` says what that is and what it costs the music.
//
// The mixer's audio thread renders; the music worker opens and plays tracks; the window's
// thread sets the volume. One lock keeps them apart.

#include "platform/sdl/RateDoubler.h"

#include <SDL.h>
#include <condition_variable>
#include <cstdint>
#include <fluidsynth.h>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

struct SynthSetup {
    // Renders at half the output rate, which is then doubled. The synthesizer's
    // work is per rendered sample, and the tunes hold little above 11 kHz: 34 dB below the
    // whole in the one with a drum kit (the top of its cymbals), 48 dB in the others.
    int sampleRate = 22050;
    // The busiest tune holds about 50 voices, most of them the tails of released notes;
    // when more are asked for, the quietest of those tails end first.
    int polyphony = 32;
    // The soundfont's strings and pads send to the chorus (a decibel of the waltz and its
    // width); the reverb, which no tune asks for, would add a faint room (0.03 dB) at a
    // quarter of the synthesizer's time.
    bool reverb = false;
    bool chorus = true;
};

// FluidSynth's gain at the synthesizer line's full volume; the line scales it linearly.
// The tunes then sit about 10 LU under the cascade effect at its full volume, and music and
// effects together stay clear of full scale. SDL_mixer's MIDI player used 1.2, six times
// FluidSynth's own default, which drowned the effects.
constexpr double SynthGainAtFullVolume = 0.75;

class FluidSynthMusic {
public:
    // Null when FluidSynth cannot be set up for the open mixer device or none of the
    // soundfonts loads. The mixer device must be open; the music hook is installed while
    // a track plays or has played, and taken away when the track is.
    static std::unique_ptr<FluidSynthMusic> create(const std::vector<std::string>& soundFonts,
                                                   const SynthSetup& setup = {});
    ~FluidSynthMusic();
    FluidSynthMusic(const FluidSynthMusic&) = delete;
    FluidSynthMusic& operator=(const FluidSynthMusic&) = delete;

    // Replaces the track with a Standard MIDI File's bytes; false when FluidSynth refuses
    // them, which leaves no track.
    bool load(const std::vector<std::uint8_t>& midi);
    void play();
    // Fades out whatever sounds, then takes the track away.
    void stop();
    bool playing() const;
    // 0 ... MIX_MAX_VOLUME, as the synthesizer line's volume reaches the mixer.
    void setVolume(int volume);

private:
    FluidSynthMusic() = default;
    bool open(const std::vector<std::string>& soundFonts, const SynthSetup& setup);
    void fadeOut();
    void hook(bool on);
    static void SDLCALL mixInto(void* self, Uint8* stream, int bytes);
    void render(Uint8* stream, int bytes);
    void fill(Uint8* stream, int bytes);
    bool sounding() const;
    void renderFrames(Sint16* out, int frames);
    void applyFade(Sint16* samples, int frames);

    mutable std::mutex lock_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_player_t* player_ = nullptr;
    // Doubles the synthesizer's rate for a device at twice its rate (16-bit stereo);
    // SDL's converter, for any other device, costs a quarter of what the synthesizer does.
    std::unique_ptr<RateDoubler> doubler_;
    std::vector<Sint16> doubled_;
    // Converts the synthesizer's 16-bit stereo to the device's rate and layout otherwise.
    SDL_AudioStream* stream_ = nullptr;
    std::vector<Sint16> rendered_;
    // A track cut off in the middle of a note clicks; a stop fades the rendered samples out
    // over fadeFrames_ first. fadeLeft_ counts down while fading_; at 0 the music is silent,
    // and fadedOut_ once the device has taken the last of the fade.
    int fadeFrames_ = 0;
    int fadeLeft_ = 0;
    bool fading_ = false;
    bool fadedOut_ = false;
    std::condition_variable faded_;
    // Set and read only by the thread that opens, plays and closes tracks.
    bool hooked_ = false;
};

} // namespace platform

#include "platform/sdl/FluidSynthMusic.h"

#include <SDL_mixer.h>
#include <algorithm>
#include <chrono>
#include <cstring>

namespace platform {
namespace {

constexpr int Channels = 2;
// Frames rendered per step when the device's rate or layout needs a conversion.
constexpr int RenderFrames = 256;
// A stop fades the music out over this long; the wait for the fade is bounded so that a
// stalled device cannot hold the music worker up.
constexpr int FadeOutMs = 80;
constexpr auto FadeWait = std::chrono::milliseconds(500);

// FluidSynth reports a soundfont or a file it cannot read on stderr; the callers say what
// that means for the game, once.
void silenceFluidSynthLog() {
    fluid_set_log_function(FLUID_ERR, nullptr, nullptr);
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
}

} // namespace

std::unique_ptr<FluidSynthMusic> FluidSynthMusic::create(const std::vector<std::string>& soundFonts,
                                                         const SynthSetup& setup) {
    std::unique_ptr<FluidSynthMusic> music(new FluidSynthMusic);
    if (!music->open(soundFonts, setup))
        return nullptr;
    return music;
}

bool FluidSynthMusic::open(const std::vector<std::string>& soundFonts, const SynthSetup& setup) {
    int deviceRate = 0;
    Uint16 deviceFormat = 0;
    int deviceChannels = 0;
    if (!Mix_QuerySpec(&deviceRate, &deviceFormat, &deviceChannels))
        return false;
    silenceFluidSynthLog();
    settings_ = new_fluid_settings();
    if (!settings_)
        return false;
    fluid_settings_setnum(settings_, "synth.sample-rate", setup.sampleRate);
    fluid_settings_setint(settings_, "synth.polyphony", setup.polyphony);
    fluid_settings_setint(settings_, "synth.reverb.active", setup.reverb ? 1 : 0);
    fluid_settings_setint(settings_, "synth.chorus.active", setup.chorus ? 1 : 0);
    fluid_settings_setint(settings_, "synth.cpu-cores", 1);
    // Every call comes under lock_.
    fluid_settings_setint(settings_, "synth.threadsafe-api", 0);
    synth_ = new_fluid_synth(settings_);
    if (!synth_)
        return false;
    for (const std::string& path : soundFonts)
        fluid_synth_sfload(synth_, path.c_str(), 1);
    if (fluid_synth_sfcount(synth_) == 0)
        return false;
    double rate = 0;
    fluid_settings_getnum(settings_, "synth.sample-rate", &rate);
    const int synthRate = static_cast<int>(rate);
    fadeFrames_ = std::max(1, synthRate * FadeOutMs / 1000);
    const bool sameLayout = deviceFormat == AUDIO_S16SYS && deviceChannels == Channels;
    if (sameLayout && deviceRate == synthRate)
        return true;
    rendered_.resize(static_cast<std::size_t>(RenderFrames) * Channels);
    if (sameLayout && deviceRate == 2 * synthRate) {
        doubler_ = std::make_unique<RateDoubler>();
        return true;
    }
    stream_ = SDL_NewAudioStream(AUDIO_S16SYS, Channels, synthRate, deviceFormat,
                                 static_cast<Uint8>(deviceChannels), deviceRate);
    return stream_ != nullptr;
}

FluidSynthMusic::~FluidSynthMusic() {
    // Once this returns the mixer no longer calls the hook.
    hook(false);
    if (player_)
        delete_fluid_player(player_);
    if (synth_)
        delete_fluid_synth(synth_);
    if (settings_)
        delete_fluid_settings(settings_);
    if (stream_)
        SDL_FreeAudioStream(stream_);
}

bool FluidSynthMusic::load(const std::vector<std::uint8_t>& midi) {
    stop();
    std::lock_guard<std::mutex> guard(lock_);
    player_ = new_fluid_player(synth_);
    if (player_ && fluid_player_add_mem(player_, midi.data(), midi.size()) == FLUID_OK)
        return true;
    if (player_)
        delete_fluid_player(player_);
    player_ = nullptr;
    return false;
}

void FluidSynthMusic::play() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (!player_)
            return;
        fluid_player_play(player_);
    }
    hook(true);
}

void FluidSynthMusic::stop() {
    fadeOut();
    {
        std::lock_guard<std::mutex> guard(lock_);
        fading_ = false;
        fadeLeft_ = 0;
        if (!player_)
            return;
        fluid_player_stop(player_);
        delete_fluid_player(player_);
        player_ = nullptr;
        // As a freshly built synthesizer: no controller carries over and no voice sounds
        // on. The reset alone only releases the notes, and a cut that comes before it is
        // undone.
        fluid_synth_system_reset(synth_);
        fluid_synth_all_sounds_off(synth_, -1);
    }
    hook(false);
}

// Returns once the music has faded to silence, or nothing sounds, or the device has not
// rendered the fade within FadeWait.
void FluidSynthMusic::fadeOut() {
    std::unique_lock<std::mutex> guard(lock_);
    if (!hooked_ || !sounding())
        return;
    fading_ = true;
    fadeLeft_ = fadeFrames_;
    fadedOut_ = false;
    faded_.wait_for(guard, FadeWait, [this] { return fadedOut_; });
}

// The mixer calls the hook with its device locked, and the hook takes lock_: setting it
// under lock_ could deadlock. Without music the mixer is not asked to call anything.
void FluidSynthMusic::hook(bool on) {
    if (on == hooked_)
        return;
    Mix_HookMusic(on ? &FluidSynthMusic::mixInto : nullptr, on ? this : nullptr);
    hooked_ = on;
}

bool FluidSynthMusic::playing() const {
    std::lock_guard<std::mutex> guard(lock_);
    return player_ && fluid_player_get_status(player_) == FLUID_PLAYER_PLAYING;
}

void FluidSynthMusic::setVolume(int volume) {
    std::lock_guard<std::mutex> guard(lock_);
    fluid_synth_set_gain(synth_,
                         static_cast<float>(SynthGainAtFullVolume * volume / MIX_MAX_VOLUME));
}

void SDLCALL FluidSynthMusic::mixInto(void* self, Uint8* stream, int bytes) {
    static_cast<FluidSynthMusic*>(self)->render(stream, bytes);
}

bool FluidSynthMusic::sounding() const {
    return (player_ && fluid_player_get_status(player_) == FLUID_PLAYER_PLAYING) ||
           fluid_synth_get_active_voice_count(synth_) > 0;
}

void FluidSynthMusic::renderFrames(Sint16* out, int frames) {
    fluid_synth_write_s16(synth_, frames, out, 0, Channels, out, 1, Channels);
    if (fading_)
        applyFade(out, frames);
}

// A linear ramp from where the fade stands down to silence, which holds once reached.
void FluidSynthMusic::applyFade(Sint16* samples, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        const float gain = static_cast<float>(fadeLeft_) / static_cast<float>(fadeFrames_);
        for (int channel = 0; channel < Channels; ++channel) {
            Sint16& sample = samples[frame * Channels + channel];
            sample = static_cast<Sint16>(static_cast<float>(sample) * gain);
        }
        if (fadeLeft_ > 0)
            --fadeLeft_;
    }
}

// A fade is over once a call that began after its end has passed on what was rendered
// before it (less than one call asks for).
void FluidSynthMusic::render(Uint8* stream, int bytes) {
    std::lock_guard<std::mutex> guard(lock_);
    const bool silent = fading_ && fadeLeft_ == 0;
    fill(stream, bytes);
    if (silent) {
        fadedOut_ = true;
        faded_.notify_all();
    }
}

// The mixer hands over its stream filled with silence, before the effects are mixed in.
void FluidSynthMusic::fill(Uint8* stream, int bytes) {
    if (!sounding()) {
        if (stream_)
            SDL_AudioStreamClear(stream_);
        if (doubler_)
            *doubler_ = RateDoubler();
        doubled_.clear();
        return;
    }
    if (doubler_) {
        const std::size_t wanted = static_cast<std::size_t>(bytes) / sizeof(Sint16);
        while (doubled_.size() < wanted) {
            renderFrames(rendered_.data(), RenderFrames);
            doubler_->process(rendered_.data(), RenderFrames, doubled_);
        }
        std::memcpy(stream, doubled_.data(), wanted * sizeof(Sint16));
        doubled_.erase(doubled_.begin(), doubled_.begin() + static_cast<std::ptrdiff_t>(wanted));
        return;
    }
    if (!stream_) {
        const int frames = bytes / static_cast<int>(Channels * sizeof(Sint16));
        renderFrames(reinterpret_cast<Sint16*>(stream), frames);
        return;
    }
    while (SDL_AudioStreamAvailable(stream_) < bytes) {
        renderFrames(rendered_.data(), RenderFrames);
        if (SDL_AudioStreamPut(stream_, rendered_.data(),
                               static_cast<int>(rendered_.size() * sizeof(Sint16))) != 0)
            return;
    }
    SDL_AudioStreamGet(stream_, stream, bytes);
}

} // namespace platform

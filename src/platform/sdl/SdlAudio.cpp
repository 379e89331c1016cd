#include "platform/sdl/SdlAudio.h"

#include "platform/Files.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr int MemoryChannel = 0;
constexpr int OutputRate = 44100;
constexpr int OutputChunk = 1024;
// Far beyond any tune.
constexpr std::size_t MaxMidiFileBytes = std::size_t{16} << 20;

// FluidSynth's gain with the synthesizer line at full: the tunes then sit about 10 LU under
// the cascade effect at its full volume, and music and effects together stay clear of full
// scale. SDL_mixer 2 turns its music volume (0 to MIX_MAX_VOLUME) into FluidSynth's gain
// linearly, reaching kMixerFullGain at MIX_MAX_VOLUME: six times FluidSynth's own default,
// which drowned the effects.
constexpr double kSynthGainAtFullLine = 0.75;
constexpr double kMixerFullGain = 1.2;

// A track cut off in the middle of a note clicks. It fades out instead, in steps of one
// output chunk (about 23 ms), which FluidSynth smooths; the wait for the fade to finish is
// bounded so that a stalled device cannot hold the music worker up.
constexpr int kFadeOutMs = 80;
constexpr Uint32 kFadeWaitMs = 500;
constexpr Uint32 kFadePollMs = 5;

// Where Debian's timgm6mb-soundfont puts its General MIDI soundfont, in order of preference.
constexpr const char* SoundFonts[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
};

int mixVolume(double gain) {
    const int volume = static_cast<int>(std::lround(gain * MIX_MAX_VOLUME));
    // A quiet but non-zero gain must not round to silence.
    return volume == 0 && gain > 0 ? 1 : volume;
}

// The music volume that gives the synthesizer line's gain.
int musicVolume(double lineGain) {
    return mixVolume(lineGain * kSynthGainAtFullLine / kMixerFullGain);
}

double centibelGain(int centibels) {
    return std::pow(10.0, centibels / 2000.0);
}

bool isFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// Whether any of the soundfonts SDL_SOUNDFONTS lists (separated by ';') is there.
bool anyListedSoundFont(const std::string& list) {
    std::size_t start = 0;
    for (std::size_t end; (end = list.find(';', start)) != std::string::npos; start = end + 1) {
        if (isFile(list.substr(start, end - start)))
            return true;
    }
    return isFile(list.substr(start));
}

// False when no soundfont can be had, so that music cannot play.
bool chooseSoundFont() {
    // SDL_SOUNDFONTS, when set, is the user's (or a test's) choice; clearing our own choice
    // of an earlier opening lets SDL_mixer read it.
    if (const char* listed = std::getenv("SDL_SOUNDFONTS")) {
        Mix_SetSoundFonts(nullptr);
        return anyListedSoundFont(listed);
    }
    for (const char* path : SoundFonts) {
        if (isFile(path)) {
            Mix_SetSoundFonts(path);
            return true;
        }
    }
    return false;
}

// SDL keeps per-thread data (its error text) for every thread that calls it and frees it
// only when that thread asks. The music worker ends long before the process does.
void cleanUpSdlWhenThisThreadEnds() {
    struct Cleanup {
        ~Cleanup() { SDL_TLSCleanup(); }
    };
    thread_local Cleanup cleanup;
    (void)cleanup;
}

// The one output device that effects and music share: opened by the first holder, closed
// when the last lets go. Both backends may reach it from different threads.
class MixerDevice {
public:
    // Never destroyed: backends held in static storage release it during exit.
    static MixerDevice& instance() {
        static auto* device = new MixerDevice;
        return *device;
    }

    bool acquire() {
        std::lock_guard<std::mutex> guard(lock_);
        if (holders_ == 0 && !open())
            return false;
        ++holders_;
        return true;
    }

    void release() {
        std::lock_guard<std::mutex> guard(lock_);
        if (holders_ == 0 || --holders_ > 0)
            return;
        Mix_HaltMusic();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void setMusicVolume(int volume) {
        std::lock_guard<std::mutex> guard(lock_);
        musicVolume_ = volume;
        if (holders_ > 0)
            Mix_VolumeMusic(musicVolume_);
    }

private:
    bool open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            reportNoDevice();
            return false;
        }
        if (Mix_OpenAudio(OutputRate, AUDIO_S16SYS, 2, OutputChunk) != 0) {
            reportNoDevice();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        if (!chooseSoundFont() && !noSoundFontReported_) {
            noSoundFontReported_ = true;
            std::fprintf(stderr, "Lumavale: no General MIDI soundfont (install timgm6mb-soundfont, "
                                 "or name one in SDL_SOUNDFONTS); the game plays on without "
                                 "music.\n");
        }
        Mix_Init(MIX_INIT_MID);
        Mix_VolumeMusic(musicVolume_);
        return true;
    }

    // A player without sound learns why once, and the game plays on silently.
    void reportNoDevice() {
        if (noDeviceReported_)
            return;
        noDeviceReported_ = true;
        std::fprintf(stderr, "Lumavale: no sound device (%s); the game plays on silently.\n",
                     SDL_GetError());
    }

    std::mutex lock_;
    int holders_ = 0;
    int musicVolume_ = musicVolume(1.0);
    bool noDeviceReported_ = false;
    bool noSoundFontReported_ = false;
};

} // namespace

class SdlAudio::Line : public MixerLine {
public:
    explicit Line(std::function<void()> apply) : apply_(std::move(apply)) {}

    int minimum() const override { return 0; }
    int maximum() const override { return VolumeMaximum; }
    int steps() const override { return VolumeMaximum + 1; }
    int volume() const override { return value_; }

    void setVolume(int value) override {
        if (value < VolumeMinimum || value > VolumeMaximum)
            return;
        value_ = value;
        apply_();
        if (listener_)
            listener_(value_);
    }

    void setOn(bool on) override {
        on_ = on;
        apply_();
    }

    void setChangeListener(std::function<void(int)> listener) override {
        listener_ = std::move(listener);
    }

    double gain() const { return on_ ? static_cast<double>(value_) / VolumeMaximum : 0.0; }

private:
    std::function<void()> apply_;
    std::function<void(int)> listener_;
    int value_ = VolumeMaximum;
    bool on_ = true;
};

// Samples converted once to the device's format, and the mixer chunk that plays them.
// The chunk does not own the bytes; its channel must be halted before it is freed.
struct SdlAudio::Sound {
    std::vector<Uint8> bytes;
    Mix_Chunk* chunk = nullptr;

    Sound() = default;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    ~Sound() {
        if (chunk)
            Mix_FreeChunk(chunk);
    }

    static std::unique_ptr<Sound> convert(const PcmView& pcm);
};

std::unique_ptr<SdlAudio::Sound> SdlAudio::Sound::convert(const PcmView& pcm) {
    const PcmFormat& format = pcm.format;
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16)
        return nullptr;
    if (format.channels < 1 || format.channels > 8 || format.samplesPerSecond <= 0)
        return nullptr;
    int rate = 0;
    int channels = 0;
    Uint16 deviceFormat = 0;
    if (!Mix_QuerySpec(&rate, &deviceFormat, &channels))
        return nullptr;
    SDL_AudioCVT cvt;
    const SDL_AudioFormat source = format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    if (SDL_BuildAudioCVT(&cvt, source, static_cast<Uint8>(format.channels),
                          format.samplesPerSecond, deviceFormat, static_cast<Uint8>(channels),
                          rate) < 0)
        return nullptr;
    const std::size_t frameBytes =
        static_cast<std::size_t>(format.channels) * (format.bitsPerSample / 8);
    const std::size_t length = pcm.size - pcm.size % frameBytes;
    if (length == 0 || length > static_cast<std::size_t>(INT_MAX / cvt.len_mult))
        return nullptr;

    auto sound = std::make_unique<Sound>();
    sound->bytes.resize(length * cvt.len_mult);
    std::memcpy(sound->bytes.data(), pcm.samples, length);
    cvt.buf = sound->bytes.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0)
        return nullptr;
    sound->bytes.resize(static_cast<std::size_t>(cvt.len_cvt));
    sound->chunk = Mix_QuickLoad_RAW(sound->bytes.data(), static_cast<Uint32>(sound->bytes.size()));
    if (!sound->chunk)
        return nullptr;
    return sound;
}

struct SdlAudio::Voice {
    std::unique_ptr<Sound> sound;
    int channel = 0;
    int centibels = 0;
};

SdlAudio::SdlAudio()
    : waveLine_(std::make_unique<Line>([this] { applyEffectVolumes(); })),
      synthLine_(std::make_unique<Line>(
          [this] { MixerDevice::instance().setMusicVolume(musicVolume(synthLine_->gain())); })) {}

SdlAudio::~SdlAudio() {
    if (!deviceHeld_)
        return;
    Mix_HaltChannel(-1);
    voices_.clear();
    memorySound_.reset();
    MixerDevice::instance().release();
}

MixerLine* SdlAudio::line(AudioLine kind) {
    return kind == AudioLine::Wave ? waveLine_.get() : synthLine_.get();
}

bool SdlAudio::openEffects() {
    if (deviceHeld_)
        return true;
    if (openFailed_)
        return false;
    deviceHeld_ = MixerDevice::instance().acquire();
    openFailed_ = !deviceHeld_;
    if (deviceHeld_) {
        Mix_AllocateChannels(MemoryChannel + 1);
        applyEffectVolumes();
    }
    return deviceHeld_;
}

int SdlAudio::createVoice(const PcmView& pcm) {
    if (!deviceHeld_)
        return -1;
    auto sound = Sound::convert(pcm);
    if (!sound)
        return -1;
    std::size_t slot = 0;
    while (slot < voices_.size() && voices_[slot])
        ++slot;
    if (slot == voices_.size()) {
        voices_.emplace_back();
        Mix_AllocateChannels(static_cast<int>(voices_.size()) + MemoryChannel + 1);
    }
    voices_[slot] = std::make_unique<Voice>();
    voices_[slot]->sound = std::move(sound);
    voices_[slot]->channel = static_cast<int>(slot) + MemoryChannel + 1;
    applyEffectVolumes();
    return static_cast<int>(slot);
}

void SdlAudio::destroyVoice(int voice) {
    Voice* found = findVoice(voice);
    if (!found)
        return;
    Mix_HaltChannel(found->channel);
    voices_[static_cast<std::size_t>(voice)].reset();
}

void SdlAudio::setVoiceVolume(int voice, int centibels) {
    Voice* found = findVoice(voice);
    if (!found)
        return;
    found->centibels = centibels;
    Mix_Volume(found->channel, mixVolume(waveLine_->gain() * centibelGain(centibels)));
}

void SdlAudio::playVoice(int voice, bool restart) {
    Voice* found = findVoice(voice);
    if (!found)
        return;
    // Mix_PlayChannel restarts a busy channel; a voice that still plays must go on.
    if (!restart && Mix_Playing(found->channel))
        return;
    Mix_PlayChannel(found->channel, found->sound->chunk, 0);
}

bool SdlAudio::playMemory(const PcmView& pcm, bool restart) {
    if (!openEffects())
        return false;
    if (!restart && Mix_Playing(-1) > 0)
        return false;
    Mix_HaltChannel(MemoryChannel);
    memorySound_ = Sound::convert(pcm);
    if (!memorySound_)
        return false;
    Mix_Volume(MemoryChannel, mixVolume(waveLine_->gain()));
    return Mix_PlayChannel(MemoryChannel, memorySound_->chunk, 0) >= 0;
}

void SdlAudio::applyEffectVolumes() {
    if (!deviceHeld_)
        return;
    const double wave = waveLine_->gain();
    Mix_Volume(MemoryChannel, mixVolume(wave));
    for (const auto& voice : voices_) {
        if (voice)
            Mix_Volume(voice->channel, mixVolume(wave * centibelGain(voice->centibels)));
    }
}

SdlAudio::Voice* SdlAudio::findVoice(int voice) const {
    if (voice < 0 || static_cast<std::size_t>(voice) >= voices_.size())
        return nullptr;
    return voices_[static_cast<std::size_t>(voice)].get();
}

// A tune's bytes stay with it for as long as the mixer may read them.
struct SdlSequencer::Track {
    std::vector<std::uint8_t> bytes;
    Mix_Music* music = nullptr;

    explicit Track(std::vector<std::uint8_t> file) : bytes(std::move(file)) {}
    Track(const Track&) = delete;
    Track& operator=(const Track&) = delete;
    ~Track() {
        if (music == nullptr)
            return;
        Mix_HaltMusic();
        Mix_FreeMusic(music);
    }
};

SdlSequencer::SdlSequencer() = default;

SdlSequencer::~SdlSequencer() {
    close();
    if (deviceHeld_)
        MixerDevice::instance().release();
}

bool SdlSequencer::open(const std::string& path) {
    cleanUpSdlWhenThisThreadEnds();
    close();
    if (!deviceHeld_) {
        if (deviceFailed_)
            return false;
        deviceHeld_ = MixerDevice::instance().acquire();
        deviceFailed_ = !deviceHeld_;
        if (!deviceHeld_)
            return false;
    }
    // The platform's reader takes only a regular file and never waits on a pipe, so the
    // worker's call returns in bounded time whatever stands at the path.
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path.c_str(), MaxMidiFileBytes, bytes))
        return false;
    // FluidSynth takes any bytes and fails only when it plays them, which would look like
    // a track that has ended; only a Standard MIDI File gets that far.
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "MThd", 4) != 0)
        return false;
    auto track = std::make_unique<Track>(std::move(bytes));
    SDL_RWops* file =
        SDL_RWFromConstMem(track->bytes.data(), static_cast<int>(track->bytes.size()));
    if (!file)
        return false;
    track->music = Mix_LoadMUSType_RW(file, MUS_MID, SDL_TRUE);
    if (!track->music)
        return false;
    track_ = std::move(track);
    return true;
}

void SdlSequencer::play() {
    if (track_)
        Mix_PlayMusic(track_->music, 1);
}

void SdlSequencer::close() {
    if (track_ && Mix_PlayingMusic() && Mix_FadeOutMusic(kFadeOutMs)) {
        const Uint32 start = SDL_GetTicks();
        while (Mix_PlayingMusic() && SDL_GetTicks() - start < kFadeWaitMs)
            SDL_Delay(kFadePollMs);
    }
    track_.reset();
}

Sequencer::Mode SdlSequencer::mode() {
    if (!track_)
        return Mode::Failed;
    // A paused stream also counts as playing, so ask for the pause first.
    if (Mix_PausedMusic())
        return Mode::Paused;
    return Mix_PlayingMusic() ? Mode::Playing : Mode::Stopped;
}

} // namespace platform

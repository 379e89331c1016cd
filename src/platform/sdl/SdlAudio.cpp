#include "platform/sdl/SdlAudio.h"

#include "platform/Files.h"
#include "platform/sdl/FluidSynthMusic.h"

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
// 46 ms a chunk: the mixer's thread wakes 21 times a second rather than 43
// through every quiet minute, and an effect starts at most that much after
// what it answers, within what a player hears as at once.
constexpr int OutputChunk = 2048;
// Far beyond any tune.
constexpr std::size_t MaxMidiFileBytes = std::size_t{16} << 20;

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

double centibelGain(int centibels) {
    return std::pow(10.0, centibels / 2000.0);
}

bool isFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The soundfonts the music is played with: those SDL_SOUNDFONTS lists (separated by ';')
// that are there, when it is set (the user's or a test's choice); otherwise the first of
// the General MIDI soundfonts Debian installs. Empty when music cannot play.
std::vector<std::string> chooseSoundFonts() {
    std::vector<std::string> chosen;
    if (const char* listed = std::getenv("SDL_SOUNDFONTS")) {
        const std::string list = listed;
        std::size_t start = 0;
        while (start <= list.size()) {
            std::size_t end = list.find(';', start);
            if (end == std::string::npos)
                end = list.size();
            const std::string path = list.substr(start, end - start);
            if (isFile(path))
                chosen.push_back(path);
            start = end + 1;
        }
        return chosen;
    }
    for (const char* path : SoundFonts) {
        if (isFile(path)) {
            chosen.push_back(path);
            break;
        }
    }
    return chosen;
}

// The whole of a MIDI file, or nothing when it is not a Standard MIDI File of a sane size.
// The platform's reader takes only a regular file and never waits on a pipe, so the music
// worker's call returns in bounded time whatever stands at the path. FluidSynth takes any
// bytes and fails only when it plays them, which would look like a track that has ended;
// only a Standard MIDI File gets that far.
std::vector<std::uint8_t> readMidiFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path.c_str(), MaxMidiFileBytes, bytes) || bytes.size() < 4 ||
        std::memcmp(bytes.data(), "MThd", 4) != 0)
        return {};
    return bytes;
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
        music_.reset();
        musicFailed_ = false;
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void setMusicVolume(int volume) {
        std::lock_guard<std::mutex> guard(lock_);
        musicVolume_ = volume;
        if (music_)
            music_->setVolume(musicVolume_);
    }

    // The synthesizer, built for the first tune while the device is held; null without a
    // soundfont or when FluidSynth cannot be set up.
    FluidSynthMusic* music() {
        std::lock_guard<std::mutex> guard(lock_);
        if (holders_ == 0)
            return nullptr;
        if (!music_ && !musicFailed_) {
            music_ = FluidSynthMusic::create(chooseSoundFonts());
            musicFailed_ = !music_;
            if (music_)
                music_->setVolume(musicVolume_);
        }
        return music_.get();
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
        if (chooseSoundFonts().empty() && !noSoundFontReported_) {
            noSoundFontReported_ = true;
            std::fprintf(stderr, "Lumavale: no General MIDI soundfont (install timgm6mb-soundfont, "
                                 "or name one in SDL_SOUNDFONTS); the game plays on without "
                                 "music.\n");
        }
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
    int musicVolume_ = MIX_MAX_VOLUME;
    std::unique_ptr<FluidSynthMusic> music_;
    bool musicFailed_ = false;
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
          [this] { MixerDevice::instance().setMusicVolume(mixVolume(synthLine_->gain())); })) {}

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
    const std::vector<std::uint8_t> midi = readMidiFile(path);
    if (midi.empty())
        return false;
    FluidSynthMusic* music = MixerDevice::instance().music();
    if (!music || !music->load(midi))
        return false;
    music_ = music;
    return true;
}

void SdlSequencer::play() {
    if (music_)
        music_->play();
}

void SdlSequencer::close() {
    if (music_)
        music_->stop();
    music_ = nullptr;
}

Sequencer::Mode SdlSequencer::mode() {
    if (!music_)
        return Mode::Failed;
    return music_->playing() ? Mode::Playing : Mode::Stopped;
}

} // namespace platform

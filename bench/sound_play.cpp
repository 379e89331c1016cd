// What an effect costs on the real backend, with SDL's dummy audio driver (mixing runs,
// output is thrown away): loading one, replaying a voice that still plays (the common
// case in a cascade), starting a voice, and the memory path, which converts the samples
// on every play.
#include "platform/sdl/SdlAudio.h"
#include "sound/OSound.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A 0.5 s cascade-like tone at 22050 Hz mono, resampled and widened by the device.
std::vector<std::uint8_t> CascadeWav() {
    const std::uint32_t frames = 11025;
    std::vector<std::uint8_t> out;
    auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    auto id = [&](const char* text) { out.insert(out.end(), text, text + 4); };
    id("RIFF");
    put(36 + frames * 2, 4);
    id("WAVE");
    id("fmt ");
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(22050, 4);
    put(44100, 4);
    put(2, 2);
    put(16, 2);
    id("data");
    put(frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i)
        put(static_cast<std::uint16_t>(std::lround(8000 * std::sin(i * 0.12))), 2);
    return out;
}

// Writes the effect into a folder of its own once and installs the real audio backend,
// with the dummy driver chosen before SDL starts.
class Scratch {
public:
    Scratch() : path_((folder_.path() / "i1.wav").string()) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        platform::installAudio(std::make_shared<platform::SdlAudio>());
        const auto bytes = CascadeWav();
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    const char* path() const { return path_.c_str(); }

private:
    test_support::TempFolder folder_;
    std::string path_;
};

Scratch& scratch() {
    static Scratch instance;
    return instance;
}

void BM_LoadEffectOnItsVoice(benchmark::State& state) {
    const char* path = scratch().path();
    OSound sound;
    if (!sound.SetMode(nullptr, SoundMode::DirectSound)) {
        state.SkipWithError("no audio device");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(sound.Load(SoundEffect::Cascade, path));
}
BENCHMARK(BM_LoadEffectOnItsVoice);

void BM_ReplayAVoiceThatStillPlays(benchmark::State& state) {
    const char* path = scratch().path();
    OSound sound;
    sound.SetMode(nullptr, SoundMode::DirectSound);
    sound.Load(SoundEffect::Cascade, path);
    sound.Play(SoundEffect::Cascade, false);
    for (auto _ : state)
        sound.Play(SoundEffect::Cascade, false);
}
BENCHMARK(BM_ReplayAVoiceThatStillPlays);

void BM_StartAVoice(benchmark::State& state) {
    const char* path = scratch().path();
    OSound sound;
    sound.SetMode(nullptr, SoundMode::DirectSound);
    sound.Load(SoundEffect::Cascade, path);
    for (auto _ : state)
        sound.Play(SoundEffect::Cascade, true);
}
BENCHMARK(BM_StartAVoice);

void BM_StartFromMemory(benchmark::State& state) {
    const char* path = scratch().path();
    OSound sound;
    sound.Load(SoundEffect::Cascade, path);
    for (auto _ : state)
        sound.Play(SoundEffect::Cascade, true);
}
BENCHMARK(BM_StartFromMemory);

} // namespace

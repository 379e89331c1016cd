// What an effect costs on the real backend, with SDL's dummy audio driver (mixing runs,
// output is thrown away): loading one, replaying a voice that still plays (the common
// case in a cascade), starting a voice, and the memory path, which converts the samples
// on every play.
#include "sound/OSound.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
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

// Writes the effect into a scratch folder once, with the dummy driver chosen before SDL
// starts.
class Scratch {
public:
    Scratch() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string pattern = std::filesystem::temp_directory_path() / "lumavale-bench-XXXXXX";
        folder_ = mkdtemp(pattern.data());
        path_ = (folder_ / "i1.wav").string();
        const auto bytes = CascadeWav();
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    const char* path() const { return path_.c_str(); }

private:
    std::filesystem::path folder_;
    std::string path_;
};

Scratch& scratch() {
    static Scratch instance;
    return instance;
}

void BM_LoadEffectOnItsVoice(benchmark::State& state) {
    const char* path = scratch().path();
    OSound sound;
    if (!sound.SetMode(nullptr, DirectSound)) {
        state.SkipWithError("no audio device");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(sound.Load(Cascade, path));
}
BENCHMARK(BM_LoadEffectOnItsVoice);

void BM_ReplayAVoiceThatStillPlays(benchmark::State& state) {
    const char* path = scratch().path();
    OSound sound;
    sound.SetMode(nullptr, DirectSound);
    sound.Load(Cascade, path);
    sound.Play(Cascade, false);
    for (auto _ : state)
        sound.Play(Cascade, false);
}
BENCHMARK(BM_ReplayAVoiceThatStillPlays);

void BM_StartAVoice(benchmark::State& state) {
    const char* path = scratch().path();
    OSound sound;
    sound.SetMode(nullptr, DirectSound);
    sound.Load(Cascade, path);
    for (auto _ : state)
        sound.Play(Cascade, true);
}
BENCHMARK(BM_StartAVoice);

void BM_StartFromMemory(benchmark::State& state) {
    const char* path = scratch().path();
    OSound sound;
    sound.Load(Cascade, path);
    for (auto _ : state)
        sound.Play(Cascade, true);
}
BENCHMARK(BM_StartFromMemory);

} // namespace

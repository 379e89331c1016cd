// The data set's tunes as the player hears them: each played by the real sound backend
// at the synthesizer line's full volume into SDL's disk audio driver (signed 16-bit stereo
// at 44100 Hz, written as fast as it is rendered), and 20 s of it measured from the first
// sound on: how loud each side is (RMS, dBFS), the balance (left over right, dB), the
// loudest sample, and the processor time the process spent per second of music, in
// percent of one core. Needs no display:
//   build/bench/bench_game_music

#include "platform/sdl/SdlAudio.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kFrameBytes = 4;
constexpr int kMeasuredSeconds = 20;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::uintmax_t FileSize(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

std::vector<std::int16_t> ReadSamples(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                               static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8);
    return samples;
}

// The frame where the music starts: the first one that is not silent.
std::size_t FirstSound(const std::vector<std::int16_t>& samples) {
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] != 0)
            return i / 2;
    }
    return samples.size() / 2;
}

double Dbfs(double rms) {
    return rms > 0 ? 20.0 * std::log10(rms / 32768.0) : -200.0;
}

void Tune(benchmark::State& state, const std::string& name) {
    const std::string tune = std::string(LUMAVALE_GAME_DIR) + "/music/" + name + ".mid";
    for (auto _ : state) {
        test_support::TempFolder folder;
        const auto output = folder.path() / "output.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        std::vector<std::int16_t> samples;
        std::size_t start = 0;
        double cpu = 0;
        double seconds = 0;
        {
            platform::SdlSequencer sequencer;
            if (!sequencer.open(tune)) {
                state.SkipWithError(("cannot play " + tune).c_str());
                return;
            }
            // Counted from here: the device writes silence as fast as it can until then.
            const double cpuBefore = CpuSeconds();
            const std::uintmax_t bytesBefore = FileSize(output);
            sequencer.play();
            // Read only once enough may be there, so that reading costs little.
            std::uintmax_t needed = std::uintmax_t{kMeasuredSeconds} * kRate * kFrameBytes;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
            while (std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                if (FileSize(output) < needed)
                    continue;
                samples = ReadSamples(output);
                start = FirstSound(samples);
                needed = (start + std::uintmax_t{kMeasuredSeconds} * kRate) * kFrameBytes;
                if (samples.size() * 2 >= needed)
                    break;
            }
            cpu = CpuSeconds() - cpuBefore;
            seconds = static_cast<double>(FileSize(output) - bytesBefore) / (kRate * kFrameBytes);
            sequencer.close();
        }
        if (samples.size() / 2 < start + kMeasuredSeconds * kRate) {
            state.SkipWithError("the disk driver wrote too little");
            return;
        }
        double left = 0;
        double right = 0;
        int peak = 0;
        for (std::size_t frame = start; frame < start + kMeasuredSeconds * kRate; ++frame) {
            const double l = samples[2 * frame];
            const double r = samples[2 * frame + 1];
            left += l * l;
            right += r * r;
            peak = std::max({peak, std::abs(samples[2 * frame]), std::abs(samples[2 * frame + 1])});
        }
        const double frames = kMeasuredSeconds * kRate;
        state.counters["left_dBFS"] = Dbfs(std::sqrt(left / frames));
        state.counters["right_dBFS"] = Dbfs(std::sqrt(right / frames));
        state.counters["balance_dB"] = 10.0 * std::log10(left / right);
        state.counters["peak"] = peak;
        state.counters["cpu_percent_of_one_core"] = 100.0 * cpu / seconds;
    }
}

const bool registered = [] {
    for (const char* name : {"cascade", "lanterns", "moss"}) {
        benchmark::RegisterBenchmark((std::string("Tune/") + name).c_str(),
                                     [name](benchmark::State& state) { Tune(state, name); })
            ->Iterations(1)
            ->Unit(benchmark::kSecond)
            ->UseRealTime();
    }
    return true;
}();

} // namespace

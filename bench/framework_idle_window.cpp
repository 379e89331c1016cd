// What the real window costs while the game sits idle: the frame loop at a
// 30 ms tick for 10 s, measured as the process's CPU time (all its threads,
// from getrusage) over the wall time, in percent of one core. Needs an X
// display; run it as
//   xvfb-run -s "-screen 0 1280x1024x24" build/bench/bench_framework_idle_window
// The second case also presents a 40 × 40 rectangle on every tick, as a game
// screen with one small animation does.

#include "framework/OBitmap.h"
#include "framework/OWindow.h"
#include "platform/Clock.h"
#include "platform/sdl/DesktopPlatform.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <sys/resource.h>

namespace {

constexpr int MeasuredMs = 10000;

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

class IdleWindow : public OWindow {
public:
    explicit IdleWindow(bool animate) : animate_(animate) {
        backgroundColor = 0;
        noCaption = true;
        noResizeFrame = true;
        SetFramePeriod(30);
        picture_.fillColor = 0x336699;
        picture_.Fill(nullptr);
    }

private:
    bool OnCreate() override { return true; }
    void OnPaint() override { BlitBitmap(&picture_, 0, 0, nullptr); }
    void OnTick(int) override {
        if (start_ == 0) {
            start_ = platform::clock().milliseconds();
        }
        if (animate_) {
            ++step_;
            const Rect square{step_ % 700, 100, step_ % 700 + 40, 140};
            BlitBitmap(&picture_, 0, 0, &square);
        }
        if (platform::clock().milliseconds() - start_ >= MeasuredMs) {
            closeConfirmed = true;
            Close();
        }
    }

    bool animate_;
    OBitmap picture_{800, 600, nullptr};
    std::uint32_t start_ = 0;
    int step_ = 0;
};

void IdleWindowCpu(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs an X display (run under xvfb-run)");
        return;
    }
    platform::installDesktopPlatform();
    for (auto _ : state) {
        IdleWindow window(state.range(0) != 0);
        if (!window.Create("Lumavale", "OMainWindow", 800, 600, OWindow::ShowNormal)) {
            state.SkipWithError("no window");
            return;
        }
        window.ShowAndUpdate();
        const double cpuBefore = cpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        window.Run();
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallBefore;
        state.counters["cpu_percent_of_one_core"] =
            100.0 * (cpuSeconds() - cpuBefore) / wall.count();
    }
}

} // namespace

BENCHMARK(IdleWindowCpu)
    ->ArgName("animated")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// What the real window costs while the game shows its usual kinds of
// motion, measured as the process's CPU time (all its threads, SDL's and the
// GL rasteriser's included, from getrusage) over the wall time, in percent
// of one core: 5 s at a 30 ms tick after a 1 s warm-up. Each case runs on
// both ways of presenting (LUMAVALE_PRESENT=software: the window surface;
// =renderer: the renderer), in a window and in full screen. Needs an X
// display of 1280 x 1024 for full screen; the machine is shared, so take
// medians of several repetitions (one command line):
//   xvfb-run -s "-screen 0 1280x1024x24" build/bench/bench_framework_idle_window
//       --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// Cases, on an 11 x 11 board of 44-pixel pieces over a background:
//   idle:   nothing moves;
//   spin:   one 44 x 44 piece shows a new picture every tick (a hover spin);
//   flight: every piece of the board flies, with its shadow (a cascade);
//   whole:  the 800 x 600 screen is redrawn whole every tick.

#include "FlyingBoard.h"
#include "framework/screen/OEngine.h"
#include "framework/window/OWindow.h"
#include "platform/Clock.h"
#include "platform/sdl/DesktopPlatform.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/resource.h>

namespace {

constexpr int kWarmUpMs = 1000;
constexpr int kMeasuredMs = 5000;
constexpr int kPiece = 44;
constexpr bench::BoardLayout kLayout{80, 58, kPiece, kPiece};

enum class Motion { Idle, Spin, Flight, Whole };

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A spinning piece: a new picture on every tick.
OClip* makeSpinner() {
    auto* spinner = new OClip();
    for (int frame = 0; frame < 12; ++frame)
        spinner->AddFrame(bench::MakeImage(kPiece, kPiece, 0x406080 + 0x0F0A05 * frame, 0xFF00FF));
    spinner->frameDelay = 30;
    spinner->x = kLayout.left + 5 * kLayout.cell;
    spinner->y = kLayout.top + 5 * kLayout.cell;
    return spinner;
}

class MotionWindow : public OWindow {
public:
    explicit MotionWindow(Motion motion)
        : board_(screen_, kLayout,
                 motion == Motion::Flight ? bench::kBoardSide * bench::kBoardSide : 0) {
        backgroundColor = 0;
        noCaption = true;
        noResizeFrame = true;
        SetFramePeriod(30);
        screen_.drawMode = motion == Motion::Whole ? DrawMode::Full : DrawMode::Dirty;
        if (motion == Motion::Spin) {
            screen_.AddClip(makeSpinner());
            screen_.SortClipsByDepth();
        }
        screen_.ShowModal(nullptr);
    }

    double cpuPercent() const { return 100.0 * cpu_ / wall_; }

private:
    bool OnCreate() override { return true; }
    void OnPaint() override { screen_.DrawAll(); }
    void OnTick(int elapsedMs) override {
        board_.Launch();
        screen_.Tick(elapsedMs);
        const std::uint32_t now = platform::clock().milliseconds();
        if (ticks_++ == 0) {
            start_ = now;
        }
        const std::uint32_t since = now - start_;
        if (since >= kWarmUpMs && !measuring_) {
            measuring_ = true;
            cpu_ = -cpuSeconds();
            wall_ = -wallSeconds();
        }
        if (since >= kWarmUpMs + kMeasuredMs) {
            cpu_ += cpuSeconds();
            wall_ += wallSeconds();
            closeConfirmed = true;
            Close();
        }
    }

    OEngine screen_{this, 0, 0, 800, 600};
    bench::FlyingBoard board_;
    int ticks_ = 0;
    std::uint32_t start_ = 0;
    bool measuring_ = false;
    double cpu_ = 0;
    double wall_ = 0;
};

void MotionCpu(benchmark::State& state, Motion motion, const char* path, bool fullScreen) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs an X display (run under xvfb-run)");
        return;
    }
    setenv("LUMAVALE_PRESENT", path, 1);
    platform::installDesktopPlatform();
    for (auto _ : state) {
        MotionWindow window(motion);
        if (!window.Create("Lumavale", "OMainWindow", 800, 600, OWindow::kShowNormal)) {
            state.SkipWithError("no window");
            return;
        }
        window.ShowAndUpdate();
        if (fullScreen && !window.EnterFullScreen()) {
            state.SkipWithError("no full screen");
            return;
        }
        window.Run();
        state.counters["cpu_percent_of_one_core"] = window.cpuPercent();
    }
}

const bool registered = [] {
    const std::pair<Motion, const char*> motions[] = {{Motion::Idle, "idle"},
                                                      {Motion::Spin, "spin"},
                                                      {Motion::Flight, "flight"},
                                                      {Motion::Whole, "whole"}};
    for (const bool fullScreen : {false, true}) {
        for (const auto& [motion, name] : motions) {
            for (const char* path : {"renderer", "software"}) {
                const std::string title =
                    std::string(fullScreen ? "fullscreen/" : "window/") + name + "/" + path;
                benchmark::RegisterBenchmark(title.c_str(), MotionCpu, motion, path, fullScreen)
                    ->Iterations(1)
                    ->Unit(benchmark::kSecond)
                    ->UseRealTime();
            }
        }
    }
    return true;
}();

} // namespace

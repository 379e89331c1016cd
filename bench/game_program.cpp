// The real program on an X server: how long it takes from the process's start
// to its first presented frame (the intro, every archive loaded), what the
// idle game screen costs at its 30 ms tick over 10 s (with the music off and
// on), and the peak resident memory while a game is played (moves made with
// the board's hint button).
// Each case starts the program in a fresh copy of build/game with SDL's dummy
// audio driver. Needs an X display of its own (xvfb-run -a can hand two
// programs started at once the same display); for example
//   Xvfb :57 -screen 0 1280x1024x24 & DISPLAY=:57 build/bench/bench_game_program

#include "support/AppProcess.h"
#include "support/AppScratchDir.h"
#include "support/XvfbSupport.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

using gametest::AppProcess;
using gametest::ScratchGameDir;
using Clock = std::chrono::steady_clock;

constexpr int kIdleMs = 10000;

bool NeedsDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY") != nullptr)
        return true;
    state.SkipWithError("needs an X display (run under xvfb-run)");
    return false;
}

// The program's window at this size, or nothing yet.
std::optional<xvfb::WindowInfo> WindowOfSize(pid_t program, int width, int height) {
    auto info = xvfb::findWindow(program);
    if (info && info->width == width && info->height == height)
        return info;
    return std::nullopt;
}

// True once the intro's picture is on the screen: its middle is no longer
// the black of a window nothing has been presented to.
bool IntroShown(pid_t program) {
    const auto intro = WindowOfSize(program, 400, 400);
    if (!intro)
        return false;
    const auto middle = xvfb::screenshot(intro->x + 150, intro->y + 150, 100, 100);
    for (std::uint32_t pixel : middle) {
        if (pixel != 0)
            return true;
    }
    return false;
}

// Processor seconds the process has used, all its threads.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fields after the command's closing parenthesis: state is field 3,
    // utime 14 and stime 15.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int index = 3; fields >> field && index <= 15; ++index) {
        if (index >= 14)
            ticks += std::stod(field);
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The process's peak resident set, in MiB.
double PeakResidentMiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

// Waits until the program's game window stands (the intro ends by itself
// after 7 s).
std::optional<xvfb::WindowInfo> GameWindow(pid_t program) {
    std::optional<xvfb::WindowInfo> game;
    xvfb::waitFor([&] { return (game = WindowOfSize(program, 800, 600)).has_value(); },
                  std::chrono::seconds(60));
    return game;
}

void StartToFirstFrame(benchmark::State& state) {
    if (!NeedsDisplay(state))
        return;
    for (auto _ : state) {
        ScratchGameDir dir;
        const auto start = Clock::now();
        AppProcess program(dir.path(), AppProcess::Screen::Inherited);
        if (!xvfb::waitFor([&] { return IntroShown(program.Pid()); }, std::chrono::seconds(60))) {
            state.SkipWithError(("the intro never appeared: " + program.Errors()).c_str());
            return;
        }
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
    }
}

void IdleGameCpu(benchmark::State& state) {
    if (!NeedsDisplay(state))
        return;
    for (auto _ : state) {
        ScratchGameDir dir;
        AppProcess program(dir.path(), AppProcess::Screen::Inherited);
        if (!GameWindow(program.Pid())) {
            state.SkipWithError("no game window");
            return;
        }
        // F1 turns the music off: the synthesizer is most of what music costs.
        if (state.range(0) == 0)
            xvfb::xdotool({"key", "F1"});
        // The first ticks build the board; idle is what comes after.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const double cpuBefore = CpuSeconds(program.Pid());
        const auto wallBefore = Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(kIdleMs));
        const std::chrono::duration<double> wall = Clock::now() - wallBefore;
        state.counters["cpu_percent_of_one_core"] =
            100.0 * (CpuSeconds(program.Pid()) - cpuBefore) / wall.count();
    }
}

void PeakMemoryWhilePlaying(benchmark::State& state) {
    if (!NeedsDisplay(state))
        return;
    for (auto _ : state) {
        ScratchGameDir dir;
        AppProcess program(dir.path(), AppProcess::Screen::Inherited);
        const auto game = GameWindow(program.Pid());
        if (!game) {
            state.SkipWithError("no game window");
            return;
        }
        // The hint button plays a move with all its cascades.
        const std::string hintX = std::to_string(game->x + 738);
        const std::string hintY = std::to_string(game->y + 535);
        for (int move = 0; move < 30; ++move) {
            xvfb::xdotool({"mousemove", hintX, hintY, "click", "1"});
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        }
        state.counters["peak_resident_MiB"] = PeakResidentMiB(program.Pid());
    }
}

} // namespace

BENCHMARK(StartToFirstFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(IdleGameCpu)
    ->ArgName("music")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(PeakMemoryWhilePlaying)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

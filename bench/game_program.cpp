// The real program on an X server: how long it takes from the process's start
// to its first presented frame (the intro, every archive loaded), what the
// game screen costs at its 30 ms tick over 20 s, the whole process in percent
// of one core (idle, a move a second, the pause's self-playing board; with the
// music off and on), and the peak resident memory while a game is played
// (moves made with the board's hint button).
// Each case starts the program in a fresh copy of build/game with SDL's dummy
// audio driver. Needs an X display of its own (xvfb-run -a can hand two
// programs started at once the same display); for example
//   Xvfb :57 -screen 0 1280x1024x24 & DISPLAY=:57 build/bench/bench_game_program

#include "support/AppProcess.h"
#include "support/AppScratchDir.h"
#include "support/XvfbSupport.h"

#include <algorithm>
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

constexpr int kMeasuredMs = 20000;

// What the player does at the game screen while it is measured.
enum class Activity { Idle, MoveASecond, PauseDemo };

// Points of the 800 x 600 game window: the board's hint button plays a move
// with all its cascades; the pause button starts the self-playing board.
constexpr int kHintX = 738;
constexpr int kHintY = 535;
constexpr int kPauseX = 738;
constexpr int kPauseY = 136;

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

void ClickAt(const xvfb::WindowInfo& game, int x, int y) {
    xvfb::xdotool(
        {"mousemove", std::to_string(game.x + x), std::to_string(game.y + y), "click", "1"});
}

// Processor time over the measured span while the player does the activity.
double CpuPercentWhile(pid_t pid, const xvfb::WindowInfo& game, Activity activity) {
    const double cpuBefore = CpuSeconds(pid);
    const auto wallBefore = Clock::now();
    const auto end = wallBefore + std::chrono::milliseconds(kMeasuredMs);
    while (Clock::now() < end) {
        if (activity == Activity::MoveASecond)
            ClickAt(game, kHintX, kHintY);
        std::this_thread::sleep_until(std::min(end, Clock::now() + std::chrono::seconds(1)));
    }
    const std::chrono::duration<double> wall = Clock::now() - wallBefore;
    return 100.0 * (CpuSeconds(pid) - cpuBefore) / wall.count();
}

void GameCpu(benchmark::State& state, Activity activity) {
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
        // F1 turns the music off: the synthesizer is most of what music costs.
        if (state.range(0) == 0)
            xvfb::xdotool({"key", "F1"});
        if (activity == Activity::PauseDemo)
            ClickAt(*game, kPauseX, kPauseY);
        // The first ticks build the board; what comes after is measured.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        state.counters["cpu_percent_of_one_core"] = CpuPercentWhile(program.Pid(), *game, activity);
    }
}

void IdleGameCpu(benchmark::State& state) {
    GameCpu(state, Activity::Idle);
}
void MoveASecondCpu(benchmark::State& state) {
    GameCpu(state, Activity::MoveASecond);
}
void PauseDemoCpu(benchmark::State& state) {
    GameCpu(state, Activity::PauseDemo);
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
        for (int move = 0; move < 30; ++move) {
            ClickAt(*game, kHintX, kHintY);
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
BENCHMARK(MoveASecondCpu)
    ->ArgName("music")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(PauseDemoCpu)
    ->ArgName("music")
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(PeakMemoryWhilePlaying)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

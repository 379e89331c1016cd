// The slowest tick of the game screen during a turn and its cascades on the
// largest board the data set ships: the whole game on the headless platform
// (so the figure is the game's own work, not the display's), the board
// replaced by its kind's self-playing board, which makes a move whenever it
// comes to rest, and every frame tick timed through the main window, in the
// thread's processor time (what the tick cost) and in wall time (what a busy
// machine adds).

#include "boards/BoardState.h"
#include "boards/CGenericGrid.h"
#include "game/BattleField.h"
#include "game/BoardFactory.h"
#include "game/GameGlobals.h"
#include "game/OMainWindow.h"
#include "game/ProcessObjects.h"
#include "platform/Keys.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/AppScratchDir.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTickMs = 30;
constexpr int kMeasuredTicks = 3000;

bool IsTurnState(BoardState state) {
    switch (state) {
    case BoardState::Moving:
    case BoardState::MovingReverse:
    case BoardState::Removing:
    case BoardState::Rising:
    case BoardState::Refilling:
        return true;
    default:
        return false;
    }
}

// The calling thread's processor time: what the tick cost, whatever else the
// machine was doing.
double ThreadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The kind and difficulty whose first level has the most cells.
std::pair<int, int> LargestBoard(OConfig& config) {
    std::pair<int, int> largest{0, 0};
    int most = 0;
    for (int kind = 0; kind < kBoardKindCount; ++kind) {
        for (int difficulty = 0; difficulty < kDifficultyCount; ++difficulty) {
            const std::string prefix = LevelPrefix(kind, difficulty);
            const int cells = config.GetInt((prefix + ".width").c_str(), 0) *
                              config.GetInt((prefix + ".height").c_str(), 0);
            if (cells > most) {
                most = cells;
                largest = {kind, difficulty};
            }
        }
    }
    return largest;
}

void SlowestCascadeTick(benchmark::State& state) {
    platform::HeadlessPlatform::install();
    platform::installAudio(std::make_unique<platform::HeadlessAudio>());
    platform::installSequencer(std::make_unique<platform::HeadlessSequencer>());
    gametest::ScratchGameDir dir;
    ProcessObjects objects;
    OMainWindow& window = *g_mainWindow;
    if (!CreateGameWindow(window)) {
        state.SkipWithError("no window");
        return;
    }
    window.ShowAndUpdate();
    window.OnKeyDown(platform::vk::Space, 0);
    BattleField& game = *g_battleField;
    const auto [kind, difficulty] = LargestBoard(game.gameConfig);
    game.gameKind = kind;
    game.level = difficulty;
    // As in a pause: a demo board that ends starts over instead of ending the game.
    game.paused = true;
    game.StartDemo();
    state.SetLabel(game.levelPrefix + " " + std::to_string(game.board->width) + "x" +
                   std::to_string(game.board->height));

    // Only the ticks of a turn in progress count: a move, its matches flying
    // off, the rise and the refill of every cascade (not a new board's fill).
    double slowestWall = 0;
    double slowestCpu = 0;
    double totalCpu = 0;
    int counted = 0;
    for (auto _ : state) {
        for (int tick = 0; tick < kMeasuredTicks; ++tick) {
            const CGenericGrid* board = game.board.get();
            const bool inTurn = board && IsTurnState(board->state);
            const auto wallStart = Clock::now();
            const double cpuStart = ThreadCpuMicroseconds();
            window.OnTick(kTickMs);
            const double cpu = ThreadCpuMicroseconds() - cpuStart;
            const std::chrono::duration<double, std::micro> wall = Clock::now() - wallStart;
            if (!inTurn || game.board.get() != board)
                continue;
            slowestWall = std::max(slowestWall, wall.count());
            slowestCpu = std::max(slowestCpu, cpu);
            totalCpu += cpu;
            ++counted;
        }
    }
    state.counters["slowest_tick_cpu_us"] = slowestCpu;
    state.counters["slowest_tick_wall_us"] = slowestWall;
    state.counters["mean_tick_cpu_us"] = counted ? totalCpu / counted : 0;
    state.counters["turn_ticks"] = counted;
    window.closeConfirmed = true;
    window.Close();
    window.Run();
}

} // namespace

BENCHMARK(SlowestCascadeTick)->Iterations(1)->Unit(benchmark::kMillisecond);

// The slowest tick of the game screen while a board plays on the largest
// board the data set ships: the whole game on the headless platform (so the
// figure is the game's own work, not the display's), the board replaced by
// its kind's self-playing board, which makes a move whenever it comes to rest,
// and every frame tick timed through the main window.

#include "boards/CGenericGrid.h"
#include "game/AppScratchDir.h"
#include "game/BattleField.h"
#include "game/BoardFactory.h"
#include "game/GameGlobals.h"
#include "game/OMainWindow.h"
#include "game/ProcessObjects.h"
#include "platform/Keys.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessPlatform.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTickMs = 30;
constexpr int kMeasuredTicks = 3000;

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

    double slowest = 0;
    double total = 0;
    for (auto _ : state) {
        for (int tick = 0; tick < kMeasuredTicks; ++tick) {
            const auto start = Clock::now();
            window.OnTick(kTickMs);
            const std::chrono::duration<double, std::micro> took = Clock::now() - start;
            slowest = std::max(slowest, took.count());
            total += took.count();
        }
    }
    state.counters["slowest_tick_us"] = slowest;
    state.counters["mean_tick_us"] = total / (kMeasuredTicks * state.iterations());
    window.closeConfirmed = true;
    window.Close();
    window.Run();
}

} // namespace

BENCHMARK(SlowestCascadeTick)->Iterations(1)->Unit(benchmark::kMillisecond);

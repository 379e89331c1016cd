// One frame tick of the game screen in the dirty-rectangle mode while every
// piece of an 11 x 11 board and its shadow are in flight: 242 sprites moving
// along paths over a background picture. The frame period is 30 ms; the tick
// should stay a small part of it. Presents go to the headless display, which
// composes them into its frame as the real one does. A second case ticks the
// same board at rest with the caches emptied before every tick, as an idle
// game's sleep between ticks leaves them: what the tick pays is mostly
// fetching its sprites from memory.

#include "FlyingBoard.h"
#include "framework/screen/OEngine.h"
#include "framework/window/OWindow.h"
#include "platform/headless/HeadlessPlatform.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr bench::BoardLayout kLayout{60 + 20, 40, 48, 40};
constexpr int kBoardSide = bench::kBoardSide;

class FlyingBoardScreen {
public:
    FlyingBoardScreen(bool present, int flying)
        : fake(platform::HeadlessPlatform::install()), board(screen, kLayout, flying) {
        screen.present = present;
        window.SetFramePeriod(30);
        screen.drawMode = DrawMode::Dirty;
        screen.ShowModal(nullptr);
    }

    void Tick() {
        board.Launch();
        screen.Tick(30);
    }

    // The game screen's own tick: the depth order first, then the engine's.
    void SortAndTick() {
        screen.SortClipsByDepth();
        screen.Tick(30);
    }

private:
    platform::HeadlessPlatform fake;
    OWindow window;
    OEngine screen{&window, 0, 0, 800, 600};
    bench::FlyingBoard board;
};

// Arguments: whether the changed rectangles are presented (1, as in the
// game; 0 for the screen's own work only), and how many pieces fly with their
// shadows (121: the whole board; 3: a few pieces over a board at rest).
void BM_DirtyTick(benchmark::State& state) {
    FlyingBoardScreen board(state.range(0) != 0, static_cast<int>(state.range(1)));
    for (int warmUp = 0; warmUp < 10; ++warmUp)
        board.Tick();
    for (auto _ : state)
        board.Tick();
}
BENCHMARK(BM_DirtyTick)
    ->ArgNames({"present", "flying"})
    ->Args({1, kBoardSide* kBoardSide})
    ->Args({0, kBoardSide* kBoardSide})
    ->Args({1, 3})
    ->Unit(benchmark::kMicrosecond);

// The idle game screen: nothing moves, and the 30 ms of sleep between two
// ticks let other programs take the caches, so every tick starts cold.
void BM_ColdIdleTick(benchmark::State& state) {
    FlyingBoardScreen board(true, 0);
    std::vector<char> elsewhere(std::size_t{64} << 20);
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < elsewhere.size(); i += 64)
            ++elsewhere[i];
        state.ResumeTiming();
        board.SortAndTick();
    }
}
BENCHMARK(BM_ColdIdleTick)->Iterations(400)->Unit(benchmark::kMicrosecond);

} // namespace

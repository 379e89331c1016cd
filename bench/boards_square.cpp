// The square board's rules at their worst and a whole game at play.
//
// FindMove and CountMoves are timed on a full board that has no move, where
// both must try every swap. SelfPlay runs the soak test's driver: boards
// that play the moves their own search finds, tick by tick, with the sprites
// moving on a headless screen; it reports turns and ticks per second.

#include "../tests/boards/BoardHarness.h"

#include <benchmark/benchmark.h>

namespace {

using boards_test::BoardHarness;
using boards_test::SquareParams;

// A 10 x 9 board of five ordinary colours whose rows and columns step
// through the colours: no run stands and no swap makes one.
void BuildWithoutMoves(BoardHarness& h) {
    LevelParams p = SquareParams();
    p.width = 10;
    p.height = 9;
    h.Build(p);
    for (int cell = 0; cell < 90; ++cell)
        h.board->cells[cell]->colour = (2 * (cell / 10) + cell % 10) % 5 + 1;
    h.board->state = BoardState::Idle;
}

void BM_FindMoveWithoutMove(benchmark::State& state) {
    BoardHarness h;
    BuildWithoutMoves(h);
    for (auto _ : state)
        benchmark::DoNotOptimize(h.board->FindMove());
}
BENCHMARK(BM_FindMoveWithoutMove);

void BM_CountMovesWithoutMove(benchmark::State& state) {
    BoardHarness h;
    BuildWithoutMoves(h);
    for (auto _ : state) {
        h.board->CountMoves();
        benchmark::DoNotOptimize(h.board->moveKeys.size());
    }
}
BENCHMARK(BM_CountMovesWithoutMove);

void BM_SelfPlay(benchmark::State& state) {
    BoardHarness h(2026);
    boards_test::SelfPlay play(h, SquareParams());
    for (auto _ : state)
        play.Step();
    state.counters["turns"] =
        benchmark::Counter(static_cast<double>(play.turns), benchmark::Counter::kIsRate);
    state.counters["ticks"] =
        benchmark::Counter(static_cast<double>(play.ticks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SelfPlay)->MinTime(2.0);

} // namespace

// The four board kinds side by side: the move search and the move count at
// their worst, and whole games played by the self-playing boards.
//
// FindMove and CountMoves are timed on a full 10 x 9 board (the size of the
// game's hexagonal boards and close to its square ones) on which no move
// exists, so both must try every swap or turn. SelfPlay runs a self-playing
// board of each kind tick by tick with the sprites moving on a headless
// screen, and reports turns and ticks per second.

#include "../tests/boards/SelfPlayingHarness.h"

#include <benchmark/benchmark.h>

namespace {

using boards_test::BoardHarness;
using boards_test::BuildKind;

struct Worst {
    bool hexagonal;
    // Colours of a board with no move: runs or groups of three never form.
    int (*colour)(int column, int row);
};

template <class Board>
Worst WorstCase();
template <>
Worst WorstCase<CGenericGrid>() {
    return {false, [](int column, int row) { return (2 * row + column) % 5 + 1; }};
}
template <>
Worst WorstCase<CHoneyComb>() {
    return {true, [](int column, int row) { return (row + 2 * (column % 2)) % 3 + 1; }};
}
template <>
Worst WorstCase<CGenericGridEx>() {
    return {false, [](int column, int row) { return (column + row) % 3 + 1; }};
}
template <>
Worst WorstCase<CHoneyCombEx>() {
    return {true, [](int column, int row) { return (2 * row + column % 2) % 4 + 1; }};
}

// Builds the board idle on its worst case; false when a move is left.
template <class Board>
bool BuildWithoutMoves(BoardHarness& h) {
    const Worst worst = WorstCase<Board>();
    LevelParams p = worst.hexagonal ? boards_test::HexParams() : boards_test::SquareParams();
    p.width = 10;
    p.height = 9;
    Board& board = BuildKind<Board>(h, p);
    for (int cell = 0; cell < 90; ++cell)
        board.cells[cell]->colour = worst.colour(cell % 10, cell / 10);
    board.state = BoardState::Idle;
    return !board.FindMove();
}

template <class Board>
void BM_FindMoveWithoutMove(benchmark::State& state) {
    BoardHarness h;
    if (!BuildWithoutMoves<Board>(h)) {
        state.SkipWithError("the worst-case board has a move");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(h.board->FindMove());
}
BENCHMARK_TEMPLATE(BM_FindMoveWithoutMove, CGenericGrid);
BENCHMARK_TEMPLATE(BM_FindMoveWithoutMove, CHoneyComb);
BENCHMARK_TEMPLATE(BM_FindMoveWithoutMove, CGenericGridEx);
BENCHMARK_TEMPLATE(BM_FindMoveWithoutMove, CHoneyCombEx);

template <class Board>
void BM_CountMovesWithoutMove(benchmark::State& state) {
    BoardHarness h;
    if (!BuildWithoutMoves<Board>(h)) {
        state.SkipWithError("the worst-case board has a move");
        return;
    }
    for (auto _ : state) {
        h.board->CountMoves();
        benchmark::DoNotOptimize(h.board->state);
    }
}
BENCHMARK_TEMPLATE(BM_CountMovesWithoutMove, CGenericGrid);
BENCHMARK_TEMPLATE(BM_CountMovesWithoutMove, CHoneyComb);
BENCHMARK_TEMPLATE(BM_CountMovesWithoutMove, CGenericGridEx);
BENCHMARK_TEMPLATE(BM_CountMovesWithoutMove, CHoneyCombEx);

template <class Demo, bool Hexagonal>
void BM_SelfPlay(benchmark::State& state) {
    BoardHarness h(2026);
    LevelParams p = Hexagonal ? boards_test::HexParams() : boards_test::SquareParams();
    p.width = 10;
    p.height = 9;
    boards_test::SelfPlayingRun run(h, boards_test::FactoryOf<Demo>(), p);
    for (auto _ : state)
        run.Step();
    state.counters["turns"] =
        benchmark::Counter(static_cast<double>(run.turns), benchmark::Counter::kIsRate);
    state.counters["ticks"] =
        benchmark::Counter(static_cast<double>(run.ticks), benchmark::Counter::kIsRate);
}
BENCHMARK_TEMPLATE2(BM_SelfPlay, CGenericGridDemo, false)->MinTime(2.0);
BENCHMARK_TEMPLATE2(BM_SelfPlay, CHoneyCombDemo, true)->MinTime(2.0);
BENCHMARK_TEMPLATE2(BM_SelfPlay, CGenericGridExDemo, false)->MinTime(2.0);
BENCHMARK_TEMPLATE2(BM_SelfPlay, CHoneyCombExDemo, true)->MinTime(2.0);

} // namespace

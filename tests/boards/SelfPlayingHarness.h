#pragma once

// Building boards of every kind on the square board's test harness, and a
// driver that lets the self-playing boards play level after level while every
// tick is checked.

#include "BoardHarness.h"
#include "boards/CGenericGridDemo.h"
#include "boards/CGenericGridEx.h"
#include "boards/CGenericGridExDemo.h"
#include "boards/CHoneyComb.h"
#include "boards/CHoneyCombDemo.h"
#include "boards/CHoneyCombEx.h"
#include "boards/CHoneyCombExDemo.h"
#include "framework/controls/OClipButton.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace boards_test {

// Builds a board of the class for the level from the parameters, in place of
// the harness's current board.
template <class Board>
Board& BuildKind(BoardHarness& h, const LevelParams& params, int level = 1) {
    h.board.reset();
    WriteParams(h.config, BoardHarness::kPrefix, params);
    auto board = std::make_unique<Board>(&h.screen, &h.templates.pictures, &h.templates.extras,
                                         &h.config, BoardHarness::kPrefix, level);
    Board& built = *board;
    h.board = std::move(board);
    return built;
}

// The geometry of the hexagonal examples: 8 x 7 cells of 40 x 46 at (30, 50).
inline LevelParams HexParams() {
    LevelParams p = SquareParams();
    p.gridHeight = 46;
    return p;
}

using BoardFactory = std::function<void(BoardHarness&, const LevelParams&, int level)>;

template <class Board>
BoardFactory FactoryOf() {
    return [](BoardHarness& h, const LevelParams& p, int level) { BuildKind<Board>(h, p, level); };
}

// What holds between any two ticks of a self-playing board: the square
// board's invariants, a score that never moves, and no idle board left
// without a move (it plays on the tick it comes to rest). The first thing
// broken, or nothing.
inline std::string BrokenSelfPlayInvariant(const BoardHarness& h,
                                           std::vector<const CGenericBall*>& seen) {
    if (std::string broken = BrokenPieceInvariant(h, seen); !broken.empty())
        return broken;
    const CGenericGrid& board = *h.board;
    if (board.score != 0)
        return "a self-playing board scored " + std::to_string(board.score);
    if (board.scoringOn)
        return "a self-playing board switched scoring on";
    if (board.hintButton->visible)
        return "the hint button shows";
    if (board.state == BoardState::Idle)
        return "an idle board found no move";
    if (board.state == BoardState::Moving || board.state == BoardState::MovingReverse) {
        for (const auto& ball : board.cells) {
            if (!ball)
                return "a board in a move has an empty cell";
        }
        if (!board.touchedCells.empty())
            return "a move began with cells touched";
    }
    return {};
}

// Runs self-playing boards as the pause screen does: every tick the sprites
// move and the board takes its step; a won level is followed by the next one
// of the same class, any other ending by a new board of level 1.
class SelfPlayingRun {
public:
    SelfPlayingRun(BoardHarness& played, BoardFactory makeBoard, const LevelParams& levelParams)
        : harness(played), factory(std::move(makeBoard)), params(levelParams) {
        factory(harness, params, level);
    }

    void Step() {
        const BoardState before = harness.board->state;
        harness.Tick();
        ++ticks;
        CGenericGrid& board = *harness.board;
        const bool moving =
            board.state == BoardState::Moving || board.state == BoardState::MovingReverse;
        const bool wasMoving = before == BoardState::Moving || before == BoardState::MovingReverse;
        if (moving && !wasMoving)
            ++turns;
        if (board.state == BoardState::NoMoves && before != BoardState::NoMoves)
            ++noMoveEndings;
        if (!board.IsFinished())
            return;
        if (board.levelWon)
            ++wins;
        level = board.levelWon && !board.IsFinalLevel() ? level + 1 : 1;
        factory(harness, params, level);
    }

    long turns = 0;
    long ticks = 0;
    long wins = 0;
    long noMoveEndings = 0;

private:
    BoardHarness& harness;
    BoardFactory factory;
    LevelParams params;
    int level = 1;
};

} // namespace boards_test

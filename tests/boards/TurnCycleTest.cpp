/*
 * Follows an ordinary square board through its turn, tick by tick: swap, removal, rise, refill,
 * cascade, and the win or the freeze that ends a level. The fixture builds a board and forces it
 * to Idle, so a test can start with a click, a hint or a state set by hand and then advance the
 * harness's clock. Exact tick numbers matter because the animation counters are globals that
 * outlive a board; a test that expects a full-length swap needs g_moveStep to start at 0. The last
 * tests cover seeding and the clamped arccosine on their own.
 */
#include "BoardHarness.h"
#include "boards/AnimationCounters.h"
#include "boards/BoardMath.h"
#include "framework/controls/OClipButton.h"
#include "sound/OSound.h"
#include "support/ProcessSound.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace boards_test {
namespace {

// A tenth of a second of silence: 8000 Hz, 16-bit, mono.
void WriteWav(const char* path) {
    // 800 samples of two bytes each, a tenth of the 8000 samples in a second.
    const std::uint32_t dataBytes = 1600;
    // Writes the low byte first, as WAV requires on any host: 1600 goes out as 40 06 00 00 in
    // hexadecimal.
    auto u32 = [](std::ofstream& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.put(static_cast<char>(v >> (8 * i)));
    };
    auto u16 = [](std::ofstream& out, std::uint16_t v) {
        out.put(static_cast<char>(v));
        out.put(static_cast<char>(v >> 8));
    };
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    // The size counts what follows this field: 4 bytes of WAVE, 24 of format chunk and 8 of data
    // header make 36, plus the samples.
    u32(out, 36 + dataBytes);
    out << "WAVEfmt ";
    u32(out, 16);
    u16(out, 1);
    u16(out, 1);
    u32(out, 8000);
    // Bytes per second: 8000 samples of 2 bytes. It has to agree with the rate, the block size and
    // the bit depth written around it.
    u32(out, 16000);
    u16(out, 2);
    u16(out, 16);
    out << "data";
    u32(out, dataBytes);
    out << std::string(dataBytes, '\0');
}

// A 4 x 3 board where swapping cells 2 and 3 makes the run 0-1-2.
const std::vector<int> kOneMove = {1, 1, 2, 1, //
                                   3, 4, 5, 2, //
                                   5, 1, 2, 3};

class TurnCycle : public ::testing::Test {
protected:
    // Skips the appearance by setting Idle directly, so the board has not run the search for moves
    // that normally ends it.
    CGenericGrid& Build(LevelParams p, int level = 1) {
        h.Build(p, level);
        h.board->state = BoardState::Idle;
        return *h.board;
    }

    // Builds at level 3, which the score of 14 expected for a run of three depends on.
    CGenericGrid& BuildOneMove() {
        LevelParams p = SquareParams();
        p.width = 4;
        p.height = 3;
        Build(p, 3);
        h.SetColours(kOneMove);
        h.board->ResetBallVisuals();
        return *h.board;
    }

    bool AnyMarkedInCells() {
        for (const auto& ball : h.board->cells) {
            // Pieces that have taken off leave their cell empty, so a null entry is normal during
            // a turn.
            if (ball && ball->marked)
                return true;
        }
        return false;
    }

    BoardHarness h;
};

TEST_F(TurnCycle, SwapAnimatesForTwentyFiveTicksAndCommitsOnTheTwentySixth) {
    CGenericGrid& board = BuildOneMove();
    // x 150 is the border between the two cells and y 70 the middle of the top row, so the click
    // picks this pair.
    board.OnLButtonDown(150, 70); // cells 2 and 3
    ASSERT_EQ(board.state, BoardState::Moving);
    // Plain pointers taken before the commit keep naming the same two pieces after the cells have
    // exchanged them.
    CGenericBall* left = board.cells[2].get();
    CGenericBall* right = board.cells[3].get();
    // Cells 2 and 3 stand at x 110 and 150, y 50.
    for (int tick = 1; tick <= 25; ++tick) {
        h.Tick();
        ASSERT_EQ(board.state, BoardState::Moving) << tick;
        EXPECT_EQ(g_moveStep, tick);
        // Symmetric about the midpoint (130, 50) on every tick.
        EXPECT_EQ(left->picture->x + right->picture->x, 260) << tick;
        EXPECT_EQ(left->picture->y + right->picture->y, 100) << tick;
        EXPECT_EQ(left->shadow->x, left->picture->x);
        // On tick 25 both pieces are back at y 50, where the strict comparisons would fail.
        if (tick < 25) {
            // Clockwise on the screen: the left piece passes above.
            EXPECT_LT(left->picture->y, 50) << tick;
            EXPECT_GT(right->picture->y, 50) << tick;
        }
    }
    // The pictures have changed places, but the cells still hold the old order until the next
    // tick.
    EXPECT_EQ(left->picture->x, 150);
    EXPECT_EQ(right->picture->x, 110);
    // This tick commits the swap, clears the counter, finds the run and scores it. The top row
    // becomes 1 1 1 2.
    h.Tick();
    EXPECT_EQ(board.state, BoardState::Removing);
    EXPECT_EQ(g_moveStep, 0);
    EXPECT_EQ(board.cells[3].get(), left);
    EXPECT_EQ(board.cells[2].get(), right);
    EXPECT_EQ(left->cell, 3);
    EXPECT_EQ(board.cells[2]->colour, 1);
    // The player's move at level 3: a run of 3 is worth 14.
    EXPECT_EQ(board.score, 14);
}

TEST_F(TurnCycle, RiseStartsOnTheTwelfthQuietRemovalTick) {
    CGenericGrid& board = BuildOneMove();
    board.OnLButtonDown(150, 70);
    ASSERT_TRUE(h.TickUntil([&] { return board.state == BoardState::Removing; }));
    // The tick on which the last marked piece takes off is the first quiet one.
    ASSERT_TRUE(h.TickUntil([&] { return !AnyMarkedInCells(); }));
    // The wait above ended on quiet tick 1, so ten more ticks reach 11 and the one after the loop
    // is the twelfth.
    for (int quiet = 2; quiet <= 11; ++quiet) {
        h.Tick();
        ASSERT_EQ(board.state, BoardState::Removing) << quiet;
    }
    h.Tick();
    EXPECT_EQ(board.state, BoardState::Rising);
    EXPECT_EQ(g_removalQuietTicks, 0);
}

TEST_F(TurnCycle, TurnRisesRefillsAndEndsWithScoringOffAndTheCascadeReset) {
    CGenericGrid& board = BuildOneMove();
    board.OnLButtonDown(150, 70);
    ASSERT_TRUE(h.TickUntil([&] { return board.state == BoardState::Rising; }));
    // Cells 0, 1 and 2 of the top row were taken: the pieces below rise
    // and three new pieces come from below the screen.
    ASSERT_TRUE(h.TickUntil([&] { return !board.risingBalls.empty(); }));
    EXPECT_EQ(board.risingBalls.size(), 3u);
    for (const auto& ball : board.risingBalls) {
        EXPECT_GE(ball->picture->y, 600);
        // The gaps end up in the bottom row, cells 8 to 11 on this board; columns 0 to 2 make that
        // 8, 9 and 10.
        EXPECT_GE(ball->cell, 8);
        EXPECT_LE(ball->cell, 10);
    }
    const int cycles = board.cycleCount;
    // Removing is in the list because new pieces may match and send the board from Refilling back
    // to it.
    ASSERT_TRUE(h.TickUntil([&] {
        return board.state != BoardState::Rising && board.state != BoardState::Refilling &&
               board.state != BoardState::Removing;
    }));
    EXPECT_GT(board.cycleCount, cycles);
    EXPECT_FALSE(board.scoringOn);
    EXPECT_EQ(board.cascade, 0);
    // A lower bound only, since the refill's colours may cascade and add to the 14 of the first
    // run.
    EXPECT_GE(board.score, 14);
    for (const auto& ball : board.cells)
        ASSERT_TRUE(ball);
}

TEST_F(TurnCycle, CascadeMatchAfterARefillScoresOneLevelHigherAndSounds) {
    WriteWav("cascade.wav");
    ASSERT_TRUE(g_sound->Load(SoundEffect::Cascade, "cascade.wav"));
    test_support::ProcessSoundBackend().advanceMs(60000);
    // The backend is shared by the whole process, so only the difference in plays is meaningful.
    const std::size_t playsBefore = test_support::ProcessSoundBackend().memoryPlays().size();
    CGenericGrid& board = BuildOneMove();
    // The refill has just settled cells 4, 5 and 6 into a run of 3.
    h.SetColours({1, 2, 3, 4, //
                  2, 2, 2, 1, //
                  5, 1, 2, 3});
    // These four values stand in for a turn already under way: scoring is on, one cascade level
    // has been reached, and the touched cells are the ones to be checked for runs.
    board.state = BoardState::Refilling;
    board.scoringOn = true;
    board.cascade = 1;
    board.touchedCells = {4, 5, 6};
    h.Tick();
    EXPECT_EQ(board.state, BoardState::Removing);
    EXPECT_EQ(board.cascade, 2);
    // Once for every settled piece of the run: 3 x ((3 - 3 + 2) x 5 + 14).
    EXPECT_EQ(board.score, 3 * 24);
    EXPECT_EQ(board.cycleCount, 1);
    // Three settled pieces score, yet the run sounds once.
    EXPECT_EQ(test_support::ProcessSoundBackend().memoryPlays().size(), playsBefore + 1);
    g_sound->Unload(SoundEffect::Cascade);
}

TEST_F(TurnCycle, HintedTurnScoresNothing) {
    CGenericGrid& board = BuildOneMove();
    board.OnControl(board.hintButton.get());
    ASSERT_EQ(board.state, BoardState::Moving);
    // Running to the end of the turn also covers cascades, which must score nothing either.
    ASSERT_TRUE(h.TickUntil([&] {
        return board.state == BoardState::Idle || board.state == BoardState::NoMoves ||
               board.state == BoardState::Won;
    }));
    EXPECT_EQ(board.score, 0);
}

TEST_F(TurnCycle, EmptyCollectionIsWonAtTheEndOfTheFirstTurn) {
    LevelParams p = SquareParams();
    p.width = 4;
    p.height = 3;
    // With both values at zero nothing is left to collect, yet the win is declared only once a
    // turn has been played out.
    p.collectionSize = 0;
    p.dCollectionSize = 0;
    Build(p);
    h.SetColours(kOneMove);
    h.board->ResetBallVisuals();
    h.board->OnLButtonDown(150, 70);
    ASSERT_TRUE(h.TickUntil([&] { return h.board->state == BoardState::Won; }));
    EXPECT_TRUE(h.board->levelWon);
    // Every piece flies off the screen before the level is finished.
    ASSERT_TRUE(h.TickUntil([&] { return h.board->IsFinished(); }));
    // A piece may leave by the top, the left or the right. It is 40 pixels wide and high, so -40
    // is the first position entirely off the screen.
    for (const auto& ball : h.board->cells)
        EXPECT_TRUE(ball->picture->y <= -40 || ball->picture->x <= -40 || ball->picture->x >= 800);
}

TEST_F(TurnCycle, WinAnimationDriftsTheSideColumnsOutwards) {
    LevelParams p = SquareParams();
    p.width = 5;
    p.height = 3;
    Build(p);
    h.board->ResetBallVisuals();
    h.board->BeginWin();
    ASSERT_TRUE(h.TickUntil([&] { return h.board->IsFinished(); }));
    for (int cell = 0; cell < 15; ++cell) {
        const OClip& picture = *h.board->cells[cell]->picture;
        // Cells are 40 pixels wide from x 30, so column 3 rests at 150. Columns 0 and 1 may only
        // drift left, 3 and 4 only right, and the middle one rises straight up.
        const double restingX = 30 + cell % 5 * 40;
        SCOPED_TRACE(cell);
        EXPECT_TRUE(picture.y <= -40 || picture.x <= -40 || picture.x >= 800);
        switch (cell % 5) {
        case 0:
        case 1:
            EXPECT_LE(picture.x, restingX + 0.01);
            break;
        case 2:
            EXPECT_NEAR(picture.x, restingX, 0.01);
            break;
        default:
            EXPECT_GE(picture.x, restingX - 0.01);
        }
    }
}

TEST_F(TurnCycle, NoMoveFreezeEndsOnTheHundredAndFiftyFirstTick) {
    CGenericGrid& board = BuildOneMove();
    board.BeginNoMoves();
    for (int tick = 1; tick <= 150; ++tick) {
        h.Tick();
        ASSERT_EQ(board.state, BoardState::NoMoves) << tick;
    }
    h.Tick();
    EXPECT_TRUE(board.IsFinished());
    EXPECT_FALSE(board.levelWon);
    // The counter is global; left running, it would shorten the next board's freeze.
    EXPECT_EQ(g_noMovesTicks, 0);
}

TEST_F(TurnCycle, FreshBoardAppearsThenCountsItsMoves) {
    BoardHarness fresh(2024);
    CGenericGrid& board = fresh.Build(SquareParams());
    ASSERT_TRUE(fresh.TickUntil([&] { return board.state != BoardState::Appearing; }));
    for (const auto& ball : board.cells) {
        EXPECT_TRUE(ball->picture->stopped);
        EXPECT_EQ(ball->picture->currentFrame, 0);
    }
    // A fresh board without a move goes to another state, and then there is no count to compare.
    if (board.state == BoardState::Idle) {
        int shown = 0;
        // Digits are stored with the highest place first: 1 then 2 reads as 12.
        for (OClip* digit : board.movesCounter->digits)
            shown = shown * 10 + digit->currentState;
        EXPECT_EQ(shown, static_cast<int>(board.moveKeys.size()));
        EXPECT_GT(shown, 0);
    }
}

TEST_F(TurnCycle, BoardThatComesToRestWithoutAMoveEndsInsteadOfWaiting) {
    LevelParams p = SquareParams();
    p.width = 4;
    p.height = 3;
    Build(p);
    h.SetColours({1, 2, 3, 4, 3, 4, 5, 1, 5, 1, 2, 3});
    // Build left the board Idle. Going back to Appearing makes the next ticks run the search that
    // finds no move.
    h.board->state = BoardState::Appearing;
    ASSERT_TRUE(h.TickUntil([&] { return h.board->state != BoardState::Appearing; }));
    EXPECT_EQ(h.board->state, BoardState::NoMoves);
    ASSERT_TRUE(h.TickUntil([&] { return h.board->IsFinished(); }, 200));
}

TEST_F(TurnCycle, SwapCounterOutlivesTheBoardThatLeftItRunning) {
    BuildOneMove().OnLButtonDown(150, 70);
    for (int tick = 0; tick < 10; ++tick)
        h.Tick();
    ASSERT_EQ(g_moveStep, 10);
    // The next board's first swap is ten ticks shorter.
    CGenericGrid& board = BuildOneMove();
    EXPECT_EQ(g_moveStep, 10);
    board.OnLButtonDown(150, 70);
    // The counter goes on from 10, so 15 ticks bring it to 25 and the sixteenth commits, where a
    // full swap needs 26.
    for (int tick = 1; tick <= 15; ++tick) {
        h.Tick();
        ASSERT_EQ(board.state, BoardState::Moving) << tick;
    }
    h.Tick();
    EXPECT_EQ(board.state, BoardState::Removing);
}

// The harness's argument is the clock in milliseconds. The same value gives the same colours, and
// a single millisecond more gives others.
TEST(BoardSeed, TheClockAtConstructionDecidesTheBoard) {
    auto colours = [](std::uint32_t ms) {
        BoardHarness h(ms);
        h.Build(SquareParams());
        return h.Colours();
    };
    EXPECT_EQ(colours(500), colours(500));
    EXPECT_NE(colours(500), colours(501));
}

// Rounding can push a cosine just outside -1 to 1, where std::acos returns NaN. Clamping gives 0
// or pi there and leaves values inside the range alone.
TEST(BoardMath, ArccosOfARoundedCosineStaysDefined) {
    EXPECT_EQ(ClampedArccos(1.0000001), 0.0);
    EXPECT_DOUBLE_EQ(ClampedArccos(-1.077), kPi);
    EXPECT_DOUBLE_EQ(ClampedArccos(0.5), std::acos(0.5));
}

} // namespace
} // namespace boards_test

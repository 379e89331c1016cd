/*
 * Checks the four board classes that play themselves, first with short parameterised tests and
 * then with long soaks. A table row carries a factory that builds its board into a BoardHarness;
 * the harness's ticks then drive play, and the tests read the board's state to see a move start, a
 * removal or the end of a level. Fixed colours have to be set before the first tick, because the
 * board picks its move, or finds none, on the tick that ends its appearance. The soaks leave the
 * stepping and checking to PlayEveryTickChecked.
 */
#include "SelfPlayingHarness.h"
#include "SoakLoop.h"

#include <gtest/gtest.h>

namespace boards_test {
namespace {

struct KindCase {
    const char* name;
    BoardFactory (*factory)();
    bool hexagonal;
    // Colours of an 8 x 7 board (colour 6 the collect piece) on which no move
    // completes a run or group of three.
    int (*withoutMove)(int column, int row);
};

// None of the four formulas reaches colour 6, so no collect piece lies on these boards. The square
// one, for example, gives 1 2 3 4 5 1 2 3 in row 0 and 3 4 5 1 2 3 4 5 in row 1.
const KindCase kKinds[] = {
    {"Square", FactoryOf<CGenericGridDemo>, false,
     [](int column, int row) { return (2 * row + column) % 5 + 1; }},
    {"Hexagonal", FactoryOf<CHoneyCombDemo>, true,
     [](int column, int row) { return (row + 2 * (column % 2)) % 3 + 1; }},
    {"Block", FactoryOf<CGenericGridExDemo>, false,
     [](int column, int row) { return (column + row) % 3 + 1; }},
    {"Triangle", FactoryOf<CHoneyCombExDemo>, true,
     [](int column, int row) { return (2 * row + column % 2) % 4 + 1; }},
};

class SelfPlaying : public ::testing::TestWithParam<KindCase> {
protected:
    CGenericGrid& Build(int collectionSize = 3) {
        const KindCase& c = GetParam();
        LevelParams p = c.hexagonal ? HexParams() : SquareParams();
        p.collectionSize = collectionSize;
        // The first call only fetches the BoardFactory; the second builds the board into h, which
        // is why h.board can be read afterwards.
        c.factory()(h, p, 1);
        return *h.board;
    }

    // Fits only a board of 56 cells, eight to a row: cell 10 is column 2, row 1. Call it after
    // Build and before the first tick.
    void SetWithoutMove() {
        std::vector<int> colours;
        for (int cell = 0; cell < 56; ++cell)
            colours.push_back(GetParam().withoutMove(cell % 8, cell / 8));
        h.SetColours(colours);
    }

    BoardHarness h;
};

TEST_P(SelfPlaying, ClicksChangeNothingAndTheHintIsHidden) {
    CGenericGrid& board = Build();
    EXPECT_FALSE(board.hintButton->visible);
    ASSERT_TRUE(h.TickUntil([&] { return board.state != BoardState::Appearing; }, 200));
    // The board has already begun its own move by now. Idle is forced so that the clicks meet a
    // resting board, and with no tick in the loop any change could only come from them.
    board.state = BoardState::Idle;
    const std::vector<int> colours = h.Colours();
    for (int y = 60; y < 360; y += 23) {
        for (int x = 40; x < 360; x += 17) {
            board.OnLButtonDown(x, y);
            board.OnRButtonDown(x, y);
        }
    }
    EXPECT_EQ(board.state, BoardState::Idle);
    EXPECT_EQ(h.Colours(), colours);
}

TEST_P(SelfPlaying, FirstMoveStartsOnTheTickTheBoardComesToRest) {
    CGenericGrid& board = Build();
    ASSERT_TRUE(h.TickUntil([&] { return board.state != BoardState::Appearing; }, 200));
    EXPECT_TRUE(board.state == BoardState::Moving || board.state == BoardState::MovingReverse)
        << static_cast<int>(board.state);
    EXPECT_FALSE(board.scoringOn);
}

TEST_P(SelfPlaying, ScoreKeepsItsStartingValue) {
    // Too many collect pieces to win in the turns played.
    CGenericGrid& board = Build(60);
    // A starting value other than zero shows up both added points and a reset to zero.
    board.SetScore(500);
    long turns = 0;
    for (int tick = 0; tick < 20000 && turns < 30 && !board.IsFinished(); ++tick) {
        const BoardState before = board.state;
        h.Tick();
        // Counts entries into Removing, not the ticks spent there: the comparison adds 1 only when
        // the state before the tick was a different one.
        turns += board.state == BoardState::Removing && before != BoardState::Removing;
    }
    // Without this the score check would also pass on a board that got stuck or ended early.
    EXPECT_GE(turns, 30);
    EXPECT_EQ(board.GetScore(), 500);
}

TEST_P(SelfPlaying, BoardWithoutAnyMoveEndsInsteadOfWaiting) {
    CGenericGrid& board = Build();
    SetWithoutMove();
    ASSERT_TRUE(h.TickUntil([&] { return board.state != BoardState::Appearing; }, 200));
    EXPECT_EQ(board.state, BoardState::NoMoves);
    // The freeze of a board without moves lasts 151 ticks in TurnCycleTest.cpp, so 200 leaves some
    // room.
    EXPECT_TRUE(h.TickUntil([&] { return board.IsFinished(); }, 200));
    EXPECT_FALSE(board.levelWon);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SelfPlaying, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<KindCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

// Colours on which only the counter-clockwise turn of the cells 0, 1, 8 (and
// 9 on the square grid) completes a group: {8, 16, 24}.
template <class Board>
void ExpectCounterClockwisePlay(const LevelParams& params, int (*colour)(int, int)) {
    BoardHarness h;
    Board& board = BuildKind<Board>(h, params);
    std::vector<int> colours;
    for (int cell = 0; cell < 56; ++cell)
        colours.push_back(colour(cell % 8, cell / 8));
    // Neither colouring passed in uses colour 5. A counter-clockwise turn carries the piece of
    // cell 0 down to cell 8, where it joins 16 and 24 below; a clockwise one carries it to cell 1,
    // away from them.
    for (int cell : {0, 16, 24})
        colours[cell] = 5;
    h.SetColours(colours);
    // This single tick ends the appearance and starts the move, so the state already tells the
    // direction chosen.
    h.Tick();
    EXPECT_EQ(board.state, BoardState::MovingReverse);
}

TEST(SelfPlayingTurns, MoveThatOnlyTurnsCounterClockwiseIsPlayedSo) {
    ExpectCounterClockwisePlay<CGenericGridExDemo>(
        SquareParams(), [](int column, int row) { return (column + row) % 3 + 1; });
    ExpectCounterClockwisePlay<CHoneyCombExDemo>(
        HexParams(), [](int column, int row) { return (2 * row + column % 2) % 4 + 1; });
}

struct SoakCase {
    const char* name;
    BoardFactory (*factory)();
    bool hexagonal;
    int width;
    int height;
    int colors;
    int lineLen;
    double bonusRisk; // percent
    int collectionSize;
    long turns; // per seed
};

// Each kind has two rows of 600 and 400 turns. With two seeds that makes at least 2000 turns per
// kind.
const SoakCase kSoakCases[] = {
    {"SquareSixColours", FactoryOf<CGenericGridDemo>, false, 8, 7, 6, 3, 2, 4, 600},
    {"SquareManyJokers", FactoryOf<CGenericGridDemo>, false, 8, 8, 4, 3, 15, 10, 400},
    {"HexSixColours", FactoryOf<CHoneyCombDemo>, true, 10, 9, 6, 3, 3, 8, 600},
    {"HexRunsOfFourManyJokers", FactoryOf<CHoneyCombDemo>, true, 8, 7, 5, 4, 20, 5, 400},
    {"BlockSixColours", FactoryOf<CGenericGridExDemo>, false, 10, 10, 6, 3, 3, 20, 600},
    {"BlockGroupsOfFourManyJokers", FactoryOf<CGenericGridExDemo>, false, 8, 7, 7, 4, 10, 10, 400},
    {"TriangleSixColours", FactoryOf<CHoneyCombExDemo>, true, 10, 9, 6, 3, 3, 40, 600},
    {"TriangleGroupsOfFourManyJokers", FactoryOf<CHoneyCombExDemo>, true, 8, 7, 7, 4, 10, 14, 400},
};

class SelfPlayingSoak : public ::testing::TestWithParam<SoakCase> {};

// Level after level from fixed seeds, every tick checked; together the cases
// play thousands of turns of each kind.
TEST_P(SelfPlayingSoak, PlaysThousandsOfTurnsWithEveryTickSound) {
    const SoakCase& c = GetParam();
    for (std::uint32_t seed : {11u, 2027u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        BoardHarness h(seed);
        LevelParams p = c.hexagonal ? HexParams() : SquareParams();
        p.width = c.width;
        p.height = c.height;
        p.colors = c.colors;
        p.lineLen = c.lineLen;
        p.bonusRisk = c.bonusRisk;
        p.dBonusRisk = 0;
        p.collectionSize = c.collectionSize;
        SelfPlayingRun run(h, c.factory(), p);
        // A fatal failure inside the helper only leaves the helper; the wrapper makes it end this
        // test too, instead of going on with the next seed.
        ASSERT_NO_FATAL_FAILURE(PlayEveryTickChecked(run, h, c.turns, BrokenSelfPlayInvariant));
        EXPECT_GT(run.wins, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SelfPlayingSoak, ::testing::ValuesIn(kSoakCases),
                         [](const ::testing::TestParamInfo<SoakCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

} // namespace
} // namespace boards_test

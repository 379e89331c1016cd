// What the block-turning and the triangle-turning boards share, asked of both.

#include "TurningBoardKinds.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace boards_test {
namespace {

// Boards of 8 x 7 cells at (30, 50); colour 6 is the collect piece, groups of
// three match.
template <class Kind>
class TurningBoards : public ::testing::Test {
protected:
    using Board = typename Kind::Board;

    // Forces Idle so that a test can search or take a hint without ticking through the appearance.
    Board& Build(int width = 8, int height = 7) {
        Board& board = BuildKind<Board>(h, Kind::Params(width, height));
        board.state = BoardState::Idle;
        return board;
    }

    BoardHarness h;
};

using Kinds = ::testing::Types<GridExKind, HoneyCombExKind>;
// Runs each test below once per kind, with TypeParam naming the kind. The fixture is then a
// dependent base, hence the this-> before its members.
TYPED_TEST_SUITE(TurningBoards, Kinds);

TYPED_TEST(TurningBoards, MoveFoundOnlyCounterClockwiseIsPlayedCounterClockwise) {
    auto& board = this->Build();
    std::vector<int> colours = TypeParam::WithoutGroups(8, 7);
    // The piece of cell 0 completes {8, 16, 24} when the block 0, 1, 8, 9 or
    // the triangle 0, 1, 8 turns counter-clockwise; no other turn completes a
    // group.
    for (int cell : {0, 16, 24})
        colours[cell] = TypeParam::kGroupColour;
    this->h.SetColours(colours);
    // The search tries turns on the board itself, so the two checks after it make sure that state
    // and colours are put back.
    ASSERT_TRUE(board.FindMove());
    EXPECT_EQ(board.state, BoardState::Idle);
    EXPECT_EQ(this->h.Colours(), colours);
    EXPECT_EQ(TypeParam::ChosenTurn(board), TypeParam::FirstTurn());

    // The hint plays the turn the search settles on, in the direction that completes the group.
    board.OnControl(board.hintButton.get());
    EXPECT_EQ(board.state, BoardState::MovingReverse);
    EXPECT_FALSE(board.scoringOn) << "a hinted turn scores nothing";
}

TYPED_TEST(TurningBoards, SearchAndCountAgreeWithTheRulesOnRandomBoards) {
    auto& board = this->Build(7, 6);
    // The kind supplies its own turns and neighbours, worked out apart from the board, so an error
    // in the board's search is not repeated in the expected result.
    ExpectTurnSearchAgreesWithTheRules(this->h, board, TypeParam::Turns(board),
                                       TypeParam::NeighboursOf(board), TypeParam::kSearchSeed,
                                       TypeParam::kSearchRounds);
}

TYPED_TEST(TurningBoards, FreshBoardHasNoGroupAndRestsAtFrameZero) {
    for (std::uint32_t seed : TypeParam::kFreshSeeds) {
        BoardHarness fresh(seed);
        auto& board = BuildKind<typename TypeParam::Board>(fresh, TypeParam::FreshParams());
        const std::vector<int> colours = fresh.Colours();
        EXPECT_EQ(board.moveSteps, TypeParam::kTurnSteps);
        EXPECT_EQ(board.state, BoardState::Appearing);
        EXPECT_EQ(board.lastTurnColours, colours);
        const auto neighbours = TypeParam::NeighboursOf(board);
        for (std::size_t cell = 0; cell < board.cells.size(); ++cell) {
            // Groups of three match, so a group of three here would mean the board starts with a
            // match already made.
            EXPECT_LT(GroupOf(colours, static_cast<int>(cell), neighbours).size(), 3u)
                << "cell " << cell;
            EXPECT_TRUE(board.cells[cell]->picture->stopped);
            EXPECT_EQ(board.cells[cell]->picture->currentFrame, 0);
        }
        // Has to stay last: the square kind ticks the board out of Appearing, which the checks
        // above rely on.
        TypeParam::ExpectFreshBoardSettles(fresh, board);
    }
}

} // namespace
} // namespace boards_test

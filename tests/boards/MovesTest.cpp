#include "BoardHarness.h"
#include "BoardReference.h"
#include "framework/controls/OClipButton.h"
#include "platform/Random.h"

#include <gtest/gtest.h>
#include <set>

namespace boards_test {
namespace {

// Boards of 40 x 40 cells at (30, 50); colour 6 is the collect piece.
class Moves : public ::testing::Test {
protected:
    CGenericGrid& Build(int width, int height, int level = 1) {
        LevelParams p = SquareParams();
        p.width = width;
        p.height = height;
        h.Build(p, level);
        h.board->state = BoardState::Idle;
        return *h.board;
    }

    std::set<std::string> CountedKeys() {
        h.board->CountMoves();
        return {h.board->moveKeys.begin(), h.board->moveKeys.end()};
    }

    int ShownMoveCount() {
        int value = 0;
        for (OClip* digit : h.board->movesCounter->digits)
            value = value * 10 + digit->currentState;
        return value;
    }

    BoardHarness h;
};

TEST_F(Moves, NearestPairBreaksTiesByScanOrder) {
    Build(8, 7);
    int a = -1;
    int b = -1;
    // On the border of cells 9 and 10, level with their centres.
    ASSERT_TRUE(h.board->PickNearestPair(a, b, 110, 110));
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 9);
    // At the centre of cell 9 its four neighbours are equally near; the scan
    // keeps the left one.
    ASSERT_TRUE(h.board->PickNearestPair(a, b, 90, 110));
    EXPECT_EQ(a, 8);
    EXPECT_EQ(b, 9);
    // Near the top-left corner of cell 9, towards cell 1.
    ASSERT_TRUE(h.board->PickNearestPair(a, b, 92, 92));
    EXPECT_EQ(std::set<int>({a, b}), std::set<int>({1, 9}));
}

TEST_F(Moves, NoPairOffTheBoardOrOnAnEmptyCell) {
    Build(8, 7);
    int a = -1;
    int b = -1;
    EXPECT_FALSE(h.board->PickNearestPair(a, b, 29, 60));
    EXPECT_FALSE(h.board->PickNearestPair(a, b, 60, 49));
    EXPECT_FALSE(h.board->PickNearestPair(a, b, 30 + 8 * 40, 60));
    EXPECT_FALSE(h.board->PickNearestPair(a, b, 60, 50 + 7 * 40));
    EXPECT_TRUE(h.board->PickNearestPair(a, b, 30, 50));
    std::unique_ptr<CGenericBall> taken = std::move(h.board->cells[0]);
    EXPECT_FALSE(h.board->PickNearestPair(a, b, 30, 50));
    h.board->cells[0] = std::move(taken);
}

// Counts and searches agree with a plain re-statement of the rules on many
// random boards of three ordinary colours, which have moves of every kind.
TEST_F(Moves, SearchAndCountAgreeWithTheRulesOnRandomBoards) {
    Build(7, 5);
    platform::srand(42);
    int boardsWithoutMove = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<int> colours;
        for (int cell = 0; cell < 35; ++cell)
            colours.push_back(platform::rand() % 4 + 1);
        h.SetColours(colours);
        h.board->state = BoardState::Idle;
        const Grid grid{colours, 7, 5};
        SCOPED_TRACE(round);

        EXPECT_EQ(CountedKeys(), MoveKeys(grid, 3, 6));
        EXPECT_EQ(h.board->state, BoardState::Idle);

        const auto [cell, partner] = FirstMove(grid, 3, 6);
        EXPECT_EQ(h.board->FindMove(), cell >= 0);
        if (cell >= 0) {
            EXPECT_EQ(h.board->hintCell, cell);
            EXPECT_EQ(h.board->hintNeighbour, partner);
            EXPECT_EQ(h.board->moveCellA, partner);
            EXPECT_EQ(h.board->moveCellB, cell);
        } else {
            ++boardsWithoutMove;
        }
        // The search leaves the board as it was, every piece at rest.
        EXPECT_EQ(h.Colours(), colours);
        EXPECT_EQ(h.board->state, BoardState::Idle);
        for (const auto& ball : h.board->cells) {
            EXPECT_FALSE(ball->marked);
            EXPECT_TRUE(ball->picture->stopped);
            EXPECT_EQ(ball->picture->currentFrame, 0);
        }
    }
    EXPECT_LT(boardsWithoutMove, 300);
}

TEST_F(Moves, CountIsOfDistinctRunsNotOfSwaps) {
    Build(4, 3);
    // Swapping cells 2 and 3 makes the run 0-1-2; swapping 6 and 7 makes the
    // run 2-6-10. Nothing else makes a run.
    h.SetColours({1, 1, 2, 1, //
                  3, 4, 5, 2, //
                  5, 1, 2, 3});
    EXPECT_EQ(CountedKeys(), (std::set<std::string>{"0-1-2-", "2-6-10-"}));
    EXPECT_EQ(h.board->moveKeys.size(), 2u);
    EXPECT_EQ(ShownMoveCount(), 2);
}

TEST_F(Moves, CountHandsJokersOnOnlyToNonJokerNeighbours) {
    Build(6, 1);
    // J J beside a 1 make a run of colour 1 that the search would find, but
    // the count reaches runs only from non-joker neighbours.
    h.SetColours({1, 0, 4, 0, 2, 2});
    EXPECT_EQ(CountedKeys(), (std::set<std::string>{"1-2-3-", "3-4-5-"}));
}

TEST_F(Moves, SearchTriesTheHighestCellFirstAndItsLeftNeighbourFirst) {
    Build(4, 3);
    // Cell 11 and cell 9 would each complete the column 2-6-10 by a swap
    // with cell 10; the search starts at cell 11 and tries its left first.
    h.SetColours({1, 2, 3, 4, //
                  3, 4, 3, 1, //
                  5, 3, 1, 3});
    ASSERT_TRUE(h.board->FindMove());
    EXPECT_EQ(h.board->hintCell, 11);
    EXPECT_EQ(h.board->hintNeighbour, 10);
    EXPECT_EQ(h.board->moveCellA, 10);
    EXPECT_EQ(h.board->moveCellB, 11);
}

TEST_F(Moves, ClickThatMakesNoRunChangesNothing) {
    Build(4, 3);
    h.SetColours({1, 2, 3, 4, 3, 4, 5, 1, 5, 1, 2, 3});
    const std::vector<int> before = h.Colours();
    h.board->OnLButtonDown(150, 70);
    EXPECT_EQ(h.board->state, BoardState::Idle);
    EXPECT_FALSE(h.board->scoringOn);
    EXPECT_EQ(h.Colours(), before);
}

TEST_F(Moves, ClickActsOnlyWhenIdle) {
    Build(4, 3);
    h.SetColours({1, 1, 2, 1, 3, 4, 5, 2, 5, 1, 2, 3});
    h.board->state = BoardState::Removing;
    h.board->OnLButtonDown(150, 70);
    EXPECT_EQ(h.board->state, BoardState::Removing);
    EXPECT_FALSE(h.board->scoringOn);
}

TEST_F(Moves, AcceptedClickStartsAScoringMove) {
    Build(4, 3);
    h.SetColours({1, 1, 2, 1, 3, 4, 5, 2, 5, 1, 2, 3});
    h.board->cascade = 3;
    // On the border of cells 2 and 3.
    h.board->OnLButtonDown(150, 70);
    EXPECT_EQ(h.board->state, BoardState::Moving);
    EXPECT_TRUE(h.board->scoringOn);
    EXPECT_EQ(h.board->cascade, 0);
    EXPECT_EQ(h.board->moveCellA, 2);
    EXPECT_EQ(h.board->moveCellB, 3);
    // The trial swapped back: the data changes only when the move commits.
    EXPECT_EQ(h.board->cells[2]->colour, 2);
    EXPECT_EQ(h.board->cells[2]->picture->depth, -10);
    EXPECT_EQ(h.board->cells[3]->shadow->depth, -9);
    EXPECT_FALSE(h.board->cells[3]->picture->stopped);
}

TEST_F(Moves, HintPlaysAMoveWithScoringOff) {
    Build(4, 3);
    h.SetColours({1, 1, 2, 1, 3, 4, 5, 2, 5, 1, 2, 3});
    h.board->OnControl(h.board->hintButton.get());
    EXPECT_EQ(h.board->state, BoardState::Moving);
    EXPECT_FALSE(h.board->scoringOn);

    Build(4, 3);
    h.SetColours({1, 1, 2, 1, 3, 4, 5, 2, 5, 1, 2, 3});
    h.board->OnControl(nullptr);
    EXPECT_EQ(h.board->state, BoardState::Idle);
}

TEST_F(Moves, HintDoesNothingWithoutPrompts) {
    LevelParams p = SquareParams();
    p.width = 4;
    p.height = 3;
    p.prompts = 0;
    h.Build(p);
    h.board->state = BoardState::Idle;
    h.SetColours({1, 1, 2, 1, 3, 4, 5, 2, 5, 1, 2, 3});
    h.board->OnControl(h.board->hintButton.get());
    EXPECT_EQ(h.board->state, BoardState::Idle);
}

TEST_F(Moves, HoverSpinsThePairAndStopsTheRest) {
    Build(4, 3);
    h.board->ResetBallVisuals();
    h.board->OnMouseMove(150, 70);
    for (int cell = 0; cell < 12; ++cell) {
        const OClip& picture = *h.board->cells[cell]->picture;
        const bool pair = cell == 2 || cell == 3;
        EXPECT_EQ(picture.stopped, !pair) << cell;
        EXPECT_EQ(picture.frames[0]->action, pair ? FrameAction::Advance : FrameAction::Stop)
            << cell;
    }
    h.board->OnMouseMove(0, 0);
    for (const auto& ball : h.board->cells)
        EXPECT_EQ(ball->picture->frames[0]->action, FrameAction::Stop);
}

} // namespace
} // namespace boards_test

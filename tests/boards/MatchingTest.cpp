#include "BoardHarness.h"

#include <climits>
#include <gtest/gtest.h>

namespace boards_test {
namespace {

// A small board whose colours the tests set cell by cell. Colour 6 is the
// collect piece; the background pattern holds no run and no move.
class Matching : public ::testing::Test {
protected:
    void SetUp() override {
        LevelParams p = SquareParams();
        p.width = 6;
        p.height = 4;
        h.Build(p, 3); // level 3: startScore 10 + 2 * 2 = 14
        board().state = BoardState::Idle;
        h.SetColours(Background());
    }

    CGenericGrid& board() { return *h.board; }

    static std::vector<int> Background() {
        std::vector<int> colours;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 6; ++column)
                colours.push_back((2 * row + column) % 5 + 1);
        }
        return colours;
    }

    void SetRow(int row, const std::vector<int>& colours) {
        for (std::size_t column = 0; column < colours.size(); ++column)
            board().cells[row * 6 + column]->colour = colours[column];
    }

    bool Test(std::vector<int> touched) {
        board().touchedCells = std::move(touched);
        return board().FindMatches();
    }

    std::vector<int> Marked() {
        std::vector<int> marked;
        for (std::size_t cell = 0; cell < board().cells.size(); ++cell) {
            if (board().cells[cell]->marked)
                marked.push_back(static_cast<int>(cell));
        }
        return marked;
    }

    BoardHarness h;
};

TEST_F(Matching, ScoresShortestRunsLongerRunsAndCascades) {
    // ".start_s" 10, ".delta_s" 5, ".delda_ls" 2, runs of 3, level 3.
    ASSERT_EQ(board().startScore, 14);
    board().scoringOn = true;

    SetRow(0, {2, 2, 2, 4, 5, 1});
    ASSERT_TRUE(Test({0}));
    EXPECT_EQ(board().score, 14);
    EXPECT_EQ(board().state, BoardState::Removing);

    board().score = 0;
    SetRow(1, {3, 3, 3, 3, 3, 1});
    Test({6});
    EXPECT_EQ(board().score, 24);

    board().score = 0;
    board().cascade = 2;
    Test({0});
    EXPECT_EQ(board().score, 24);
}

TEST_F(Matching, WithScoringOffMarksButScoresNothing) {
    SetRow(0, {2, 2, 2, 4, 5, 1});
    EXPECT_TRUE(Test({1}));
    EXPECT_EQ(board().score, 0);
    EXPECT_EQ(Marked(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(board().touchedCells.empty());
}

TEST_F(Matching, NoRunLeavesTheStateAlone) {
    EXPECT_FALSE(Test({0, 7, 23}));
    EXPECT_EQ(board().state, BoardState::Idle);
    EXPECT_TRUE(Marked().empty());
}

TEST_F(Matching, EveryTouchedEntryInARunScoresItAgain) {
    board().scoringOn = true;
    SetRow(0, {2, 2, 2, 4, 5, 1});
    Test({0, 1, 2});
    EXPECT_EQ(board().score, 3 * 14);
}

TEST_F(Matching, RowAndColumnThroughOneCellScoreSeparately) {
    board().scoringOn = true;
    SetRow(0, {3, 3, 3, 2, 4, 1});
    board().cells[6 + 2]->colour = 3;
    board().cells[12 + 2]->colour = 3;
    Test({2});
    EXPECT_EQ(board().score, 2 * 14);
    EXPECT_EQ(Marked(), (std::vector<int>{0, 1, 2, 8, 14}));
}

TEST_F(Matching, JokersCompleteARunFromANonJokerNeighbour) {
    // 3, J, J, 3 with runs of 4.
    board().lineLen = 4;
    SetRow(2, {3, 0, 0, 3, 1, 2});
    EXPECT_TRUE(Test({15}));
    EXPECT_EQ(Marked(), (std::vector<int>{12, 13, 14, 15}));

    // Touching a joker tests it as colour 1; the hand-on appends both 3s,
    // whose own tests find the run.
    board().ClearMarks();
    board().state = BoardState::Idle;
    EXPECT_TRUE(Test({13}));
    EXPECT_EQ(Marked(), (std::vector<int>{12, 13, 14, 15}));

    for (int cell : {13, 14})
        EXPECT_EQ(board().cells[cell]->colour, 0);
    EXPECT_TRUE(board().recolouredJokers.empty());
    EXPECT_TRUE(board().touchedCells.empty());
}

TEST_F(Matching, JokersAloneRunAsColourOne) {
    SetRow(3, {0, 0, 0, 6, 5, 1});
    EXPECT_TRUE(Test({18}));
    EXPECT_EQ(Marked(), (std::vector<int>{18, 19, 20}));
}

TEST_F(Matching, JokerHandOnReachesEveryNeighbourOfItsGroup) {
    // A collect piece beside the joker is appended too, and skipped.
    board().lineLen = 4;
    SetRow(1, {6, 0, 0, 4, 5, 1});
    board().touchedCells = {7};
    board().SpreadJoker(7);
    // From 7: left 6 (collect), right 8 (joker: recurse: left 7 is touched,
    // right 9, up 2, down 14), up 1, down 13.
    EXPECT_EQ(board().touchedCells, (std::vector<int>{7, 6, 8, 9, 2, 14, 1, 13}));
    board().touchedCells.clear();
    EXPECT_FALSE(Test({7}));
}

TEST_F(Matching, CollectPieceNeverRunsAndInterruptsRuns) {
    SetRow(0, {6, 6, 6, 4, 5, 1});
    EXPECT_FALSE(Test({0, 1, 2}));
    SetRow(0, {2, 2, 6, 2, 2, 1});
    EXPECT_FALSE(Test({0, 1, 3, 4}));
    // A joker does not stand in for the collect piece.
    SetRow(0, {6, 0, 6, 4, 5, 1});
    EXPECT_FALSE(Test({0, 1}));
}

TEST_F(Matching, EdgesHaveNoOutsideParts) {
    // A touched cell in column 0 and in row 0 runs only right and down.
    SetRow(0, {4, 4, 4, 2, 5, 1});
    EXPECT_TRUE(Test({0}));
    EXPECT_EQ(Marked(), (std::vector<int>{0, 1, 2}));
}

TEST_F(Matching, ScoreSaturatesInsteadOfOverflowing) {
    board().scoringOn = true;
    board().score = INT_MAX - 5;
    SetRow(0, {2, 2, 2, 4, 5, 1});
    Test({0});
    EXPECT_EQ(board().score, INT_MAX);
}

} // namespace
} // namespace boards_test

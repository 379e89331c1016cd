/*
 * Builds boards on a headless harness and compares their state right after construction, before a
 * single frame has run, with what the level parameters demand. A test adapts the parameters of an
 * 8 x 7 reference board, lets the harness build the board for a level and reads the board's fields
 * directly. The check for ready runs uses a separate statement of the rules, so the board is not
 * measured by its own search. The harness clock is fixed by a seed, so a failing fill can be
 * repeated exactly.
 */
#include "BoardHarness.h"
#include "BoardReference.h"
#include "framework/controls/OClipButton.h"

#include <gtest/gtest.h>

namespace boards_test {
namespace {

struct Shape {
    const char* name;
    int width;
    int height;
    int colors;
    int lineLen;
};

// The colour count includes the collect piece, which has the highest number: six colours mean
// ordinary pieces 1 to 5 and collect piece 6.
const Shape kShapes[] = {
    {"8x7, six colours, runs of 3", 8, 7, 6, 3},
    {"10x9, nine colours, runs of 4", 10, 9, 9, 4},
    {"8x8, four colours, runs of 3", 8, 8, 4, 3},
    {"9x6, three colours, runs of 3", 9, 6, 3, 3},
};

TEST(BoardConstruction, FreshBoardHasNoReadyRunNoJokerNoCollectPieceAndAppears) {
    for (const Shape& shape : kShapes) {
        for (std::uint32_t seed : {1u, 77u, 4096u}) {
            SCOPED_TRACE(std::string(shape.name) + ", seed " + std::to_string(seed));
            BoardHarness h(seed);
            LevelParams p = SquareParams();
            p.width = shape.width;
            p.height = shape.height;
            p.colors = shape.colors;
            p.lineLen = shape.lineLen;
            CGenericGrid& board = h.Build(p);

            EXPECT_EQ(board.state, BoardState::Appearing);
            // Fatal, because the run check below indexes the colours by row and column of this
            // shape.
            ASSERT_EQ(board.cells.size(), static_cast<std::size_t>(shape.width * shape.height));
            const std::vector<int> colours = h.Colours();
            for (int colour : colours) {
                EXPECT_GE(colour, 1);
                EXPECT_LT(colour, shape.colors);
            }
            EXPECT_FALSE(
                HasReadyRun({colours, shape.width, shape.height}, shape.lineLen, shape.colors));
            EXPECT_EQ(board.lastTurnColours, colours);
            EXPECT_TRUE(board.touchedCells.empty());
            EXPECT_TRUE(board.recolouredJokers.empty());
            EXPECT_EQ(board.score, 0);
            EXPECT_FALSE(board.scoringOn);
            for (const auto& ball : board.cells) {
                EXPECT_FALSE(ball->marked);
                // Every piece spins from frame 4 until it comes round to frame 0.
                EXPECT_EQ(ball->picture->currentFrame, 4);
                EXPECT_FALSE(ball->picture->stopped);
                // Template k has 5 + k frames, so a piece of colour 3 must carry 8. At level 1
                // picture and colour numbers still agree.
                EXPECT_EQ(PictureOf(*ball->picture), ball->colour);
            }
        }
    }
}

TEST(BoardConstruction, FillEndsWhenFewColoursLeaveAlmostNoChoice) {
    // Two ordinary colours and runs of 2 allow only a chequered board, which
    // random re-rolls from cell 0 practically never reach.
    BoardHarness h(99);
    LevelParams p = SquareParams();
    p.width = 10;
    p.height = 9;
    p.colors = 3;
    p.lineLen = 2;
    CGenericGrid& board = h.Build(p);
    // Getting here is the main result, since a fill that re-rolled until it succeeded would hang
    // inside Build. Of the 2^90 ways to give 90 cells two colours, only two are chequered.
    EXPECT_EQ(board.state, BoardState::Appearing);
    for (int colour : h.Colours()) {
        EXPECT_GE(colour, 1);
        EXPECT_LE(colour, 2);
    }
}

TEST(BoardConstruction, TakesTheGeometryAndRulesOfItsLevel) {
    BoardHarness h;
    LevelParams p = SquareParams();
    p.width = 10;
    const LevelSetup want = WalkToLevel(p, 7);
    CGenericGrid& board = h.Build(p, 7);
    // The configured 10 x 7 board has become 9 x 6 by level 7, hence the 54 cells below.
    EXPECT_EQ(board.width, 9);
    EXPECT_EQ(board.height, 6);
    EXPECT_EQ(board.left, want.left);
    EXPECT_EQ(board.top, want.top);
    EXPECT_EQ(board.colors, 5);
    EXPECT_EQ(board.levelPos, 0);
    EXPECT_EQ(board.collectionSize, want.collectionSize);
    EXPECT_DOUBLE_EQ(board.bonusRisk, want.bonusRisk);
    // The start score grows by deldaLs for each level after the first: 10 + 2 x 6 = 22.
    EXPECT_EQ(board.startScore, 10 + 2 * 6);
    EXPECT_EQ(board.moveSteps, 25);
    EXPECT_EQ(board.cells.size(), 54u);
}

TEST(BoardConstruction, LevelTwoRotatesThePicturesOnce) {
    BoardHarness h;
    CGenericGrid& board = h.Build(SquareParams(), 2);
    ASSERT_EQ(board.levelPos, 1);
    // Colour 1 shows the picture of colour 2, ..., and the collect piece the
    // picture of colour 1; the joker's and the unused ones stay.
    const int want[] = {0, 2, 3, 4, 5, 6, 1, 7, 8, 9};
    for (int colour = 0; colour < 10; ++colour)
        EXPECT_EQ(PictureOf(*board.pictures[colour]), want[colour]) << colour;
    for (const auto& ball : board.cells)
        EXPECT_EQ(PictureOf(*ball->picture), want[ball->colour]);
    // The icon stands for the collect piece, colour 6, so it follows that piece to picture 1.
    EXPECT_EQ(PictureOf(*board.collectionIcon), 1);
}

TEST(BoardConstruction, LevelOneKeepsThePictures) {
    BoardHarness h;
    CGenericGrid& board = h.Build(SquareParams(), 1);
    for (int colour = 0; colour < 10; ++colour)
        EXPECT_EQ(PictureOf(*board.pictures[colour]), colour);
    EXPECT_EQ(PictureOf(*board.collectionIcon), 6);
}

TEST(BoardConstruction, FinalLevelIsTheLastOfTheRowWhereTheBoardIsEightWide) {
    LevelParams p = SquareParams();
    p.width = 9;
    // The loop runs one level past 11, so a rule of "level 11 or later" would fail as well.
    for (int level = 1; level <= 12; ++level) {
        BoardHarness h;
        EXPECT_EQ(h.Build(p, level).IsFinalLevel(), level == 11) << level;
    }
}

TEST(BoardConstruction, ShowsItsControlsAndRemovesEverythingWhenDeleted) {
    BoardHarness h;
    // Taken before Build, so that the checks count only the sprites the board itself adds and
    // later takes away.
    const std::size_t before = h.screen.clips.size();
    CGenericGrid& board = h.Build(SquareParams());
    ASSERT_EQ(h.screen.controls.size(), 1u);
    EXPECT_EQ(h.screen.controls[0], board.hintButton.get());
    EXPECT_EQ(board.hintButton->x, 690);
    EXPECT_EQ(board.hintButton->y, 520);
    EXPECT_EQ(board.collectionIcon->x, 731);
    EXPECT_EQ(board.collectionIcon->depth, -10000);
    // Pictures and shadows, icon and its shadow, the hint button, 2 + 3 digits.
    EXPECT_EQ(h.screen.clips.size(), before + 2 * 56 + 2 + 1 + 5);
    // Collection counter: 3 pieces still missing.
    EXPECT_EQ(board.collectionCounter->digits[1]->currentState, 3);
    // The screen outlives the board, so the board has to take its sprites and its control off the
    // screen while it is being destroyed.
    h.board.reset();
    EXPECT_EQ(h.screen.clips.size(), before);
    EXPECT_TRUE(h.screen.controls.empty());
}

} // namespace
} // namespace boards_test

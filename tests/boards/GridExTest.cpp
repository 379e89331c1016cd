/*
 * Exercises the board on which a click turns a block of four square cells: which block a point
 * selects, how the turn is animated and committed, and how touching pieces form groups that are
 * scored, counted and hinted. Most tests lay out a position without groups, overwrite a few cells
 * with one colour, and then either click and tick the harness or fill touchedCells and call
 * FindMatches directly. Results are read from marks, cell contents and group keys. The harness
 * owns one board at a time, so a new Build ends the life of the previous board.
 */
#include "HoneyCombReference.h"
#include "SelfPlayingHarness.h"
#include "TurnReferenceCheck.h"
#include "TurningBoardKinds.h"
#include "boards/AnimationCounters.h"
#include "platform/Random.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace boards_test {
namespace {

constexpr double kPi = 3.14159265358979323846;

using grid_ex::WithoutGroups;

// Boards of 8 x 7 cells of 40 x 40 at (30, 50); colour 6 is the collect
// piece, groups of three match.
class GridEx : public ::testing::Test {
protected:
    CGenericGridEx& Build(int width = 8, int height = 7) {
        LevelParams p = SquareParams();
        p.width = width;
        p.height = height;
        CGenericGridEx& board = BuildKind<CGenericGridEx>(h, p);
        // A new board is still appearing. Setting Idle by hand skips that animation, so that
        // clicks and searches can be tested at once.
        board.state = BoardState::Idle;
        return board;
    }

    // Bare addresses identify the pieces: two snapshots are equal only when every piece stands in
    // the same cell as before. The board keeps ownership, and the tests compare these pointers
    // without following them.
    std::vector<const CGenericBall*> Pieces() const {
        std::vector<const CGenericBall*> pieces;
        for (const auto& ball : h.board->cells)
            pieces.push_back(ball.get());
        return pieces;
    }

    BoardHarness h;
};

TEST_F(GridEx, BlockIsTheOneAroundTheNearestCellCorner) {
    CGenericGridEx& board = Build();
    // Cell 9 covers x 70 to 109 and y 90 to 129, with its centre at (90, 110). The half a point
    // lies in picks the neighbouring column and row: (95, 105) is right of and above the centre,
    // giving columns 1 and 2 and rows 0 and 1. Where that neighbour would lie off the board there
    // is no block.
    const struct {
        int x;
        int y;
        bool picked;
        int block[4];
    } cases[] = {
        {95, 105, true, {1, 2, 9, 10}},   // cell 9, right half, upper half
        {95, 115, true, {9, 10, 17, 18}}, // cell 9, right half, lower half
        {85, 105, true, {0, 1, 8, 9}},    // cell 9, left half, upper half
        {90, 110, true, {9, 10, 17, 18}}, // the centre counts as right and lower
        {49, 100, false, {}},             // left half of column 0
        {335, 100, false, {}},            // right half of the last column
        {95, 60, false, {}},              // upper half of row 0
        {95, 315, false, {}},             // lower half of the last row
        {95, 300, true, {41, 42, 49, 50}},
        {29, 100, false, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(board.PickBlock(c.x, c.y), c.picked) << "(" << c.x << ", " << c.y << ")";
        if (c.picked) {
            EXPECT_EQ(board.blockTopLeft, c.block[0]);
            EXPECT_EQ(board.blockTopRight, c.block[1]);
            EXPECT_EQ(board.blockBottomLeft, c.block[2]);
            EXPECT_EQ(board.blockBottomRight, c.block[3]);
        }
    }
    // Cell 10 is the lower right corner of the block this point selects. Its piece is moved out,
    // not destroyed, and put back afterwards so that the board is whole again.
    std::unique_ptr<CGenericBall> taken = std::move(board.cells[10]);
    EXPECT_FALSE(board.PickBlock(95, 105)) << "a block with an empty cell";
    board.cells[10] = std::move(taken);
}

// A turn of the block 1, 2, 9, 10 in each direction, each completing the
// group {8, 9, 16} with a pair of colour 4 in column 0.
struct TurnCase {
    const char* name;
    bool clockwise;
    int movingColour4; // the piece that brings colour 4 to cell 9
    int from[4];       // where the pieces of cells 1, 2, 9 and 10 come from
};

// Clockwise, the piece of cell 1 goes right to 2, 2 goes down to 10, 10 goes left to 9 and 9 goes
// up to 1. Cells 1, 2, 9 and 10 are therefore filled from 9, 1, 10 and 2.
const TurnCase kTurns[] = {
    {"left button, clockwise", true, 10, {9, 1, 10, 2}},
    {"right button, counter-clockwise", false, 1, {2, 10, 1, 9}},
};

TEST_F(GridEx, TurnsAnimateAQuarterTurnAndCommitOnTheSixteenthTick) {
    for (const TurnCase& c : kTurns) {
        SCOPED_TRACE(c.name);
        CGenericGridEx& board = Build();
        std::vector<int> colours = WithoutGroups(8, 7);
        for (int cell : {8, 16, c.movingColour4})
            colours[cell] = 4;
        h.SetColours(colours);
        // Indexed by cell and taken before either click, so it serves twice: to show that the
        // refused turn moved nothing, and to tell which piece ended up where after the accepted
        // one.
        const std::vector<const CGenericBall*> before = Pieces();

        // The other direction completes nothing: it changes nothing.
        if (c.clockwise)
            board.OnRButtonDown(95, 105);
        else
            board.OnLButtonDown(95, 105);
        EXPECT_EQ(board.state, BoardState::Idle);
        EXPECT_EQ(Pieces(), before);
        EXPECT_FALSE(board.scoringOn);

        if (c.clockwise)
            board.OnLButtonDown(95, 105);
        else
            board.OnRButtonDown(95, 105);
        ASSERT_EQ(board.state, c.clockwise ? BoardState::Moving : BoardState::MovingReverse);
        EXPECT_TRUE(board.scoringOn);
        EXPECT_EQ(board.cascade, 0);

        // The pieces circle the block's centre (90, 70), a sixth of a right
        // angle per tick, clockwise on the screen for the left button.
        const double sense = c.clockwise ? 1 : -1;
        for (int tick = 1; tick <= 15; ++tick) {
            h.Tick();
            ASSERT_EQ(board.state, c.clockwise ? BoardState::Moving : BoardState::MovingReverse);
            for (int cell : {1, 2, 9, 10}) {
                int x0 = 0;
                int y0 = 0;
                board.CellToPixel(cell, x0, y0);
                // Until the turn is committed the pieces stay filed under their starting cells, so
                // the cell's own position gives the start angle.
                const CGenericBall& ball = *board.cells[cell];
                const double start = std::atan2(y0 - 70.0, x0 - 90.0);
                const double now = std::atan2(ball.picture->y - 70, ball.picture->x - 90);
                // The y axis points down, so a growing angle is clockwise on the screen. The
                // remainder brings the difference into the range -pi to pi, which is needed when a
                // piece passes the jump of atan2 left of the centre.
                const double turned = std::remainder(now - start, 2 * kPi);
                // pi / 30 is 6 degrees, so 15 ticks make the full 90. The tolerance is about 1.7
                // pixels at this radius and smaller than one tick's step of 0.105, so a turn that
                // is one tick off fails.
                EXPECT_NEAR(turned, sense * tick * kPi / 30, 0.06) << "cell " << cell;
                // The four resting positions lie 20 pixels beside and 20 above or below the
                // centre, hence the radius sqrt(20 x 20 + 20 x 20), about 28.3.
                EXPECT_NEAR(std::hypot(ball.picture->x - 90, ball.picture->y - 70),
                            std::sqrt(800.0), 1.5);
                EXPECT_EQ(ball.shadow->x, ball.picture->x);
                EXPECT_EQ(ball.shadow->y, ball.picture->y);
            }
        }
        // One tick does all of the commit: the pieces change cells, snap to their exact places,
        // and the completed group is found and marked.
        h.Tick();
        EXPECT_EQ(board.state, BoardState::Removing);
        EXPECT_EQ(h.Marked(), (std::set<int>{8, 9, 16}));
        const int cells[] = {1, 2, 9, 10};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(board.cells[cells[i]].get(), before[c.from[i]]) << "cell " << cells[i];
            int x = 0;
            int y = 0;
            board.CellToPixel(cells[i], x, y);
            EXPECT_EQ(board.cells[cells[i]]->picture->x, x);
            EXPECT_EQ(board.cells[cells[i]]->picture->y, y);
        }
        // The step counters live outside the board, so the board built in the next pass of this
        // loop would start with whatever is left in them.
        EXPECT_EQ(g_blockTurnStep, 0);
        EXPECT_EQ(g_blockReverseTurnStep, 0);
    }
}

TEST_F(GridEx, HintNeedsPromptsAndAMove) {
    CGenericGridEx& board = Build();
    // No turn completes a group here, so the hint button must leave the board idle even before
    // prompts is set to 0.
    h.SetColours(WithoutGroups(8, 7));
    board.OnControl(board.hintButton.get());
    EXPECT_EQ(board.state, BoardState::Idle);
    EXPECT_FALSE(board.FindMove());
    std::vector<int> colours = WithoutGroups(8, 7);
    // The pair 16, 24 in column 0 lacks cell 8, and a counter-clockwise turn of the block 0, 1, 8,
    // 9 brings the piece of cell 0 there. With a move available, only the missing prompts can hold
    // the hint back.
    for (int cell : {0, 16, 24})
        colours[cell] = 4;
    h.SetColours(colours);
    board.prompts = 0;
    board.OnControl(board.hintButton.get());
    EXPECT_EQ(board.state, BoardState::Idle);
}

TEST_F(GridEx, GroupsJoinThroughTheFourSides) {
    const struct {
        const char* name;
        std::vector<int> cells; // colour 4
        int lineLen;
        bool group;
    } cases[] = {
        {"L of four", {9, 17, 25, 26}, 4, true},
        {"line of four", {9, 10, 11, 12}, 4, true},
        {"three and a diagonal touch", {9, 17, 25, 34}, 4, false},
        {"square of four", {9, 10, 17, 18}, 4, true},
        {"three at groups of four", {9, 10, 18}, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGenericGridEx& board = Build();
        board.lineLen = c.lineLen;
        std::vector<int> colours = WithoutGroups(8, 7);
        for (int cell : c.cells)
            colours[cell] = 4;
        h.SetColours(colours);
        // Only one cell of the shape is named, so marking the others requires the search to spread
        // from it.
        board.touchedCells = {c.cells.back()};
        EXPECT_EQ(board.FindMatches(), c.group);
        EXPECT_EQ(h.Marked(),
                  c.group ? std::set<int>(c.cells.begin(), c.cells.end()) : std::set<int>{});
        // Both work lists must be empty after the call, match or not, or the next search would
        // begin with cells of this one.
        EXPECT_TRUE(board.touchedCells.empty());
        EXPECT_TRUE(board.groupCells.empty());
    }
}

TEST_F(GridEx, JokersCountInAGroupAndCollectPiecesNever) {
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> cells; // cell, colour
        int touched;
        bool group;
        std::set<int> marked;
    } cases[] = {
        {"joker in a group of four", {{9, 4}, {10, 0}, {11, 4}, {12, 4}}, 9, true, {9, 10, 11, 12}},
        {"touched joker hands on", {{9, 4}, {10, 0}, {11, 4}, {12, 4}}, 10, true, {9, 10, 11, 12}},
        {"collect pieces never group", {{9, 6}, {10, 6}, {11, 6}, {12, 6}}, 9, false, {}},
        {"collect piece splits a group",
         {{9, 4}, {10, 4}, {11, 6}, {12, 4}, {13, 4}},
         9,
         false,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGenericGridEx& board = Build();
        // With groups of four, the three pieces of colour 4 fall short on their own, so the match
        // depends on the joker, colour 0, between them.
        board.lineLen = 4;
        std::vector<int> colours = WithoutGroups(8, 7);
        for (const auto& [cell, colour] : c.cells)
            colours[cell] = colour;
        h.SetColours(colours);
        board.touchedCells = {c.touched};
        EXPECT_EQ(board.FindMatches(), c.group);
        EXPECT_EQ(h.Marked(), c.marked);
        EXPECT_EQ(h.Colours(), colours) << "a joker kept a borrowed colour";
    }
}

TEST_F(GridEx, EachGroupScoresOncePerTest) {
    CGenericGridEx& board = Build();
    board.scoringOn = true;
    board.startScore = 10;
    board.deltaScore = 5;
    std::vector<int> colours = WithoutGroups(8, 7);
    // A group of six and, apart from it, a group of three.
    for (int cell : {9, 10, 11, 17, 18, 19})
        colours[cell] = 4;
    for (int cell : {38, 39, 46})
        colours[cell] = 5;
    h.SetColours(colours);
    // Four cells of the six and two of the three are listed, so each group can be reached from
    // several starts but must score once.
    board.touchedCells = {9, 11, 17, 19, 38, 46};
    // This value is the + 1 in the sums below.
    board.cascade = 1;
    ASSERT_TRUE(board.FindMatches());
    // (6 - 3 + 1) x 5 + 10 for the six, (3 - 3 + 1) x 5 + 10 for the three.
    EXPECT_EQ(board.score, 30 + 15);
    EXPECT_EQ(h.Marked(), (std::set<int>{9, 10, 11, 17, 18, 19, 38, 39, 46}));
    // A key lists its cells in ascending order, and the group reached last is stored last.
    EXPECT_EQ(board.groupKeys.back(), "38-39-46-");
}

TEST_F(GridEx, CountIsOfDistinctGroupsNotOfTurns) {
    CGenericGridEx& board = Build();
    std::vector<int> colours = WithoutGroups(8, 7);
    for (int cell : {0, 16, 24})
        colours[cell] = 4;
    h.SetColours(colours);
    board.CountMoves();
    std::set<std::string> keys(board.groupKeys.begin(), board.groupKeys.end());
    // A key names the cells as they are after the turn: the piece that came from cell 0 appears as
    // cell 8.
    EXPECT_EQ(keys, (std::set<std::string>{"8-16-24-"}));

    // The pair 16, 24 joined by the piece of cell 0 or of cell 2: two turns
    // of two blocks, one group.
    colours[2] = 4;
    h.SetColours(colours);
    board.CountMoves();
    keys = {board.groupKeys.begin(), board.groupKeys.end()};
    EXPECT_TRUE(keys.count("8-16-24-"));
}

TEST_F(GridEx, HoverSpinsTheBlockAndStopsTheRest) {
    CGenericGridEx& board = Build();
    board.OnMouseMove(95, 105);
    for (int cell = 0; cell < 56; ++cell) {
        const bool inBlock = cell == 1 || cell == 2 || cell == 9 || cell == 10;
        EXPECT_EQ(board.cells[cell]->picture->stopped, !inBlock) << "cell " << cell;
    }
    board.OnMouseMove(10, 10);
    for (int cell : {1, 2, 9, 10}) {
        // No block is selected off the board. The check reads the action of the first layer rather
        // than the stopped flag, so the pieces need not have halted already.
        const OClip& picture = *board.cells[cell]->picture;
        EXPECT_EQ(picture.layers[0]->action, FrameAction::Stop) << "cell " << cell;
    }
}

} // namespace
} // namespace boards_test

/*
 * Exercises the board of six-sided cells on which a click turns a triangle of three cells: the
 * choice of the triangle, the animated turn and its commit, and the joining and scoring of groups.
 * The tests set colours on a position without groups, then click and tick the harness or call the
 * search directly with chosen touched cells. Geometry is compared with a separate picture of the
 * cells, so neighbours and triangles are not taken from the board's own tables. One harness serves
 * all boards of a test, and each Build replaces the board before it.
 */
#include "HoneyCombReference.h"
#include "SelfPlayingHarness.h"
#include "TurnReferenceCheck.h"
#include "TurningBoardKinds.h"
#include "boards/AnimationCounters.h"
#include "boards/HexLayout.h"
#include "platform/Random.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace boards_test {
namespace {

constexpr double kPi = 3.14159265358979323846;

using honeycomb_ex::RunsClockwise;
using honeycomb_ex::WithoutGroups;

// Boards of 8 x 7 cells of 40 x 46 at (30, 50); colour 6 is the collect
// piece, groups of three match.
class HoneyCombEx : public ::testing::Test {
protected:
    CHoneyCombEx& Build(int width = 8, int height = 7, int gridWidth = 40, int gridHeight = 46) {
        LevelParams p = HexParams();
        p.width = width;
        p.height = height;
        p.gridWidth = gridWidth;
        p.gridHeight = gridHeight;
        CHoneyCombEx& board = BuildKind<CHoneyCombEx>(h, p);
        // Set by hand to skip the opening animation, during which a new board is not yet idle.
        board.state = BoardState::Idle;
        return board;
    }

    std::vector<const CGenericBall*> Pieces() const {
        std::vector<const CGenericBall*> pieces;
        for (const auto& ball : h.board->cells)
            pieces.push_back(ball.get());
        return pieces;
    }

    // The cells are returned in the board's own order, unsorted, because the callers check that
    // order too. The cast relies on the harness holding a board made by Build.
    std::vector<int> Triangle() const {
        const auto& board = static_cast<const CHoneyCombEx&>(*h.board);
        return {board.triangleCells[0], board.triangleCells[1], board.triangleCells[2]};
    }

    BoardHarness h;
};

TEST_F(HoneyCombEx, TriangleIsChosenByTheNearestCentresInClockwiseOrder) {
    CHoneyCombEx& board = Build();
    // Odd columns hang half a cell, 23 pixels, lower than even ones. The centres of cells 1, 2 and
    // 10 are therefore (90, 96), (130, 73) and (130, 119), the three nearest to the example point.
    const struct {
        const char* name;
        int x;
        int y;
        std::vector<int> triangle; // empty: none
    } cases[] = {
        {"the example point", 125, 80, {1, 2, 10}},
        {"centre of an even cell takes right and lower", 130, 119, {10, 11, 18}},
        {"centre of an odd cell, ties to the same row", 90, 142, {9, 17, 10}},
        {"top row, upper half, even column", 135, 55, {2, 3, 11}},
        {"top row, upper half, column 0", 55, 55, {}},
        {"left half of column 0", 49, 150, {}},
        {"right edge of the last column", 330, 150, {}},
        {"just inside the right margin", 328, 150, {15, 23, 22}},
        {"bottom row, lower half, odd column", 95, 390, {}},
        {"off the board", 20, 20, {}},
    };
    // The last column has its centre at x = 330: a point there finds no triangle, while 328 does.
    // On the left the centre of column 0 is at 50, so 49 is refused.
    for (const auto& c : cases) {
        const bool picked = board.PickTriangle(c.x, c.y);
        EXPECT_EQ(picked, !c.triangle.empty()) << c.name;
        if (picked) {
            EXPECT_EQ(Triangle(), c.triangle) << c.name;
        }
    }
}

TEST_F(HoneyCombEx, ProbeLatticeReachesEveryTriangleOfTheBoardClockwise) {
    // The sizes include an odd height, where half a cell is not a whole number of pixels, and
    // cells that are narrower, wider or flatter than the usual 40 x 46.
    const int geometries[][2] = {{40, 46}, {40, 45}, {46, 46}, {30, 50}, {44, 38}};
    for (const auto& g : geometries) {
        SCOPED_TRACE(std::to_string(g[0]) + " x " + std::to_string(g[1]));
        CHoneyCombEx& board = Build(8, 7, g[0], g[1]);
        const HexPicture picture = PictureOf(*h.board);
        const HexLayout layout{board.left, board.top, 8, 7, g[0], g[1]};
        std::set<std::array<int, 3>> reached;
        for (int i = 0; i < layout.ProbeRows(); ++i) {
            for (int j = 0; j < layout.ProbeColumns(); ++j) {
                int x = 0;
                int y = 0;
                layout.ProbePoint(i, j, x, y);
                if (!board.PickTriangle(x, y))
                    continue;
                const std::vector<int> t = Triangle();
                EXPECT_TRUE(RunsClockwise(picture, t[0], t[1], t[2]))
                    << t[0] << " " << t[1] << " " << t[2];
                // The direction has to be checked before this, since sorting destroys it. Sorted
                // triples make one triangle equal to itself whichever corner the pick began with.
                std::array<int, 3> sorted{t[0], t[1], t[2]};
                std::sort(sorted.begin(), sorted.end());
                reached.insert(sorted);
            }
        }
        const std::set<std::array<int, 3>> triangles = picture.Triangles();
        // The 14 centres of two neighbouring columns zigzag into 12 triangles, and 8 columns leave
        // 7 such gaps: 7 x 12 = 84.
        EXPECT_EQ(triangles.size(), 84u);
        // Equality works both ways: no triangle is out of reach, and no pick yields three cells
        // that are not a triangle.
        EXPECT_EQ(reached, triangles);
    }
}

// Turns of the triangle 1, 2, 10 chosen at (125, 80). Clockwise the piece of
// cell 10 completes {0, 1, 8}; counter-clockwise the piece of cell 1
// completes {10, 11, 18}.
struct TurnCase {
    const char* name;
    bool clockwise;
    std::vector<int> colour5;
    std::vector<int> group;
    int from[3]; // where the pieces of cells 1, 2 and 10 come from
};

// Cell 1 lies on the left, 2 at the upper right and 10 at the lower right. Clockwise, 1 goes to 2,
// 2 to 10 and 10 to 1, so cells 1, 2 and 10 are filled from 10, 1 and 2.
const TurnCase kTurns[] = {
    {"left button, clockwise", true, {0, 8, 10}, {0, 1, 8}, {10, 1, 2}},
    {"right button, counter-clockwise", false, {1, 11, 18}, {10, 11, 18}, {2, 10, 1}},
};

TEST_F(HoneyCombEx, TurnsAnimateAThirdOfATurnAndCommitOnTheThirteenthTick) {
    for (const TurnCase& c : kTurns) {
        SCOPED_TRACE(c.name);
        CHoneyCombEx& board = Build();
        std::vector<int> colours = WithoutGroups(8, 7);
        for (int cell : c.colour5)
            colours[cell] = 5;
        h.SetColours(colours);
        const std::vector<const CGenericBall*> before = Pieces();

        // The direction that completes nothing is tried first. It must leave no trace, because the
        // same position then serves for the accepted turn.
        if (c.clockwise)
            board.OnRButtonDown(125, 80);
        else
            board.OnLButtonDown(125, 80);
        EXPECT_EQ(board.state, BoardState::Idle) << "the other way completes nothing";
        EXPECT_EQ(Pieces(), before);

        if (c.clockwise)
            board.OnLButtonDown(125, 80);
        else
            board.OnRButtonDown(125, 80);
        const BoardState moving = c.clockwise ? BoardState::Moving : BoardState::MovingReverse;
        ASSERT_EQ(board.state, moving);
        EXPECT_TRUE(board.scoringOn);

        // The lone cell 1 stands left of 2 and 10: the circle's centre is
        // 0.625 cells right of it, level with it, and its radius 25.
        const double cx = 70 + 25;
        // Sprite positions are the upper left corners of cells. Cell 1 stands at (70, 73), 23
        // pixels below the board's top as its column is odd, and 0.625 x 40 gives the 25.
        const double cy = 73;
        const double sense = c.clockwise ? 1 : -1;
        // The angle of each piece at the previous tick. The zeros are never used, because the
        // first tick makes no comparison.
        double last[3] = {0, 0, 0};
        const int cells[] = {1, 2, 10};
        for (int tick = 1; tick <= 12; ++tick) {
            h.Tick();
            ASSERT_EQ(board.state, moving);
            for (int i = 0; i < 3; ++i) {
                const OClip& picture = *board.cells[cells[i]]->picture;
                // Cells 2 and 10 rest about 27.5 pixels from this centre, outside the tolerance,
                // so the pieces must be on the circle from the first tick and not merely near
                // their cells.
                EXPECT_NEAR(std::hypot(picture.x - cx, picture.y - cy), 25, 1.5);
                const double angle = std::atan2(picture.y - cy, picture.x - cx);
                if (tick > 1) {
                    // pi / 18 is 10 degrees, and 12 ticks make 120, a third of a turn. Steps
                    // between ticks are compared, not angles from the resting places, since two of
                    // those do not lie on the circle.
                    EXPECT_NEAR(std::remainder(angle - last[i], 2 * kPi), sense * kPi / 18, 0.09)
                        << "cell " << cells[i] << ", tick " << tick;
                }
                last[i] = angle;
            }
        }
        // This tick ends the turn: the pieces are filed under their new cells and placed exactly
        // on them, and the completed group is marked.
        h.Tick();
        EXPECT_EQ(board.state, BoardState::Removing);
        EXPECT_EQ(h.Marked(), std::set<int>(c.group.begin(), c.group.end()));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(board.cells[cells[i]].get(), before[c.from[i]]) << "cell " << cells[i];
            int x = 0;
            int y = 0;
            board.CellToPixel(cells[i], x, y);
            EXPECT_EQ(board.cells[cells[i]]->picture->x, x);
            EXPECT_EQ(board.cells[cells[i]]->shadow->y, y);
        }
        // These counters are not part of the board, so a value left here would carry over into the
        // next case's turn.
        EXPECT_EQ(g_triangleTurnStep, 0);
        EXPECT_EQ(g_triangleReverseTurnStep, 0);
    }
}

TEST_F(HoneyCombEx, TurnCircleStaysFiniteWhereTheCellsLieOffIt) {
    // With cells 10 pixels wide the lone cell 10 lies 0.7 cells right of the
    // centre (43, 96) of its circle of 0.65 cells: the cosine of its start
    // angle is beyond 1.
    CHoneyCombEx& board = Build(8, 7, 10, 46);
    // With groups of one, a single piece is enough for a match, so the turn is accepted whatever
    // colours the fill chose.
    board.lineLen = 1;
    const int triangle[] = {1, 10, 9};
    std::copy(std::begin(triangle), std::end(triangle), board.triangleCells);
    // The turn works on the triangle stored just above. The pair 0, 0 names none of its cells, yet
    // the pieces of 1, 10 and 9 are the ones that move.
    board.TryMove(0, 0);
    ASSERT_EQ(board.state, BoardState::Moving);
    for (int tick = 1; tick <= 12; ++tick) {
        h.Tick();
        for (int cell : triangle) {
            const OClip& picture = *board.cells[cell]->picture;
            ASSERT_TRUE(std::isfinite(picture.x) && std::isfinite(picture.y)) << "tick " << tick;
            // Cell 10 is 7 pixels from the centre and the radius is 6.5, a cosine of about 1.08,
            // for which acos has no result. Cells 1 and 9 rest 23 pixels above and below the
            // centre, so the limit of 8 also shows that their pieces really follow the small
            // circle.
            EXPECT_LT(std::hypot(picture.x - 43, picture.y - 96), 8);
        }
    }
}

TEST_F(HoneyCombEx, HoverSpinsTheTriangleAndStopsTheRest) {
    CHoneyCombEx& board = Build();
    board.OnMouseMove(125, 80);
    for (int cell = 0; cell < 56; ++cell) {
        const bool inTriangle = cell == 1 || cell == 2 || cell == 10;
        EXPECT_EQ(board.cells[cell]->picture->stopped, !inTriangle) << "cell " << cell;
    }
    board.OnMouseMove(10, 10);
    for (int cell : {1, 2, 10})
        EXPECT_EQ(board.cells[cell]->picture->layers[0]->action, FrameAction::Stop);
}

TEST_F(HoneyCombEx, GroupsJoinExactlyTheSixNearestCells) {
    CHoneyCombEx& board = Build();
    const HexPicture picture = PictureOf(*h.board);
    // Groups of two make a single touching neighbour enough for a match.
    board.lineLen = 2;
    // Without a neighbour of its colour no piece groups; each pair of cells
    // given one new colour groups exactly when the two touch.
    const std::vector<int> base = WithoutGroups(8, 7);
    for (int a = 0; a < 56; ++a) {
        const std::set<int> near = picture.Neighbours(a);
        // Every pair is tried in both orders, 56 x 55 = 3080 searches, so joining is tested from
        // either cell and in even and odd columns alike.
        for (int b = 0; b < 56; ++b) {
            if (b == a)
                continue;
            std::vector<int> colours = base;
            colours[a] = colours[b] = 5;
            h.SetColours(colours);
            // One board serves all pairs, so colours, state and touched cell are set anew before
            // each search.
            board.state = BoardState::Idle;
            board.touchedCells = {a};
            ASSERT_EQ(board.FindMatches(), near.count(b) == 1) << a << " and " << b;
        }
    }
}

TEST_F(HoneyCombEx, GroupsAroundCornersAndAlongDiagonals) {
    const struct {
        const char* name;
        std::vector<int> cells; // colour 5
        bool group;
    } cases[] = {
        {"three round a corner", {1, 2, 10}, true},
        {"falling diagonal", {0, 1, 10, 11, 20}, true},
        {"same row two columns apart", {0, 2, 4}, false},
        {"last column and the next row's first", {15, 16, 24}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CHoneyCombEx& board = Build();
        std::vector<int> colours = WithoutGroups(8, 7);
        for (int cell : c.cells)
            colours[cell] = 5;
        h.SetColours(colours);
        // The search starts at one end of the shape. On the diagonal each step goes one column
        // right and half a cell down. Cells 15 and 16 have consecutive numbers but lie at opposite
        // edges, and 16 and 24 touch but are only two.
        board.touchedCells = {c.cells.front()};
        EXPECT_EQ(board.FindMatches(), c.group);
    }
}

TEST_F(HoneyCombEx, EachGroupScoresOncePerTest) {
    CHoneyCombEx& board = Build();
    board.scoringOn = true;
    board.startScore = 10;
    board.deltaScore = 5;
    std::vector<int> colours = WithoutGroups(8, 7);
    for (int cell : {9, 10, 17, 18, 25})
        colours[cell] = 5;
    h.SetColours(colours);
    // All five cells of the group are listed, cell 10 even twice, and the group must still score
    // once: 2 x 5 + 10 = 20.
    board.touchedCells = {9, 10, 17, 18, 25, 10};
    ASSERT_TRUE(board.FindMatches());
    EXPECT_EQ(board.score, (5 - 3) * 5 + 10);
    EXPECT_EQ(board.groupKeys.back(), "9-10-17-18-25-");
}

TEST_F(HoneyCombEx, BoardWithoutMoveCountsNothingAndFindsNothing) {
    CHoneyCombEx& board = Build();
    h.SetColours(WithoutGroups(8, 7));
    board.CountMoves();
    EXPECT_TRUE(board.groupKeys.empty());
    // A search that fails must not start anything, so the board has to be idle afterwards.
    EXPECT_FALSE(board.FindMove());
    EXPECT_EQ(board.state, BoardState::Idle);
}

} // namespace
} // namespace boards_test

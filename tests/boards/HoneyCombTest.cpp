/*
 * Checks the honeycomb board and the HexLayout geometry beneath it, partly against tables worked
 * out by hand and partly against the rules HoneyCombReference.h derives from the cells' centres.
 * The layout tests call HexLayout directly; the fixture tests build a board in a BoardHarness, lay
 * out colours and drive the board's methods. Many of them start from Unmatched, which uses only
 * colours 1 to 3, so that a 4, a joker (0) or a collect piece (6) stands out. Cells are numbered
 * row by row, so the column is the remainder and the row the quotient by the width.
 */
#include "HoneyCombReference.h"
#include "SelfPlayingHarness.h"
#include "TurnReferenceCheck.h"
#include "boards/HexLayout.h"
#include "platform/Random.h"

#include <gtest/gtest.h>
#include <set>

namespace boards_test {
namespace {

// Colours in which no two neighbours agree: every cell's six neighbours
// differ from it, so only the cells a test sets can match.
std::vector<int> Unmatched(int width, int height) {
    // Colours cycle through 1, 2, 3 down a column, and odd columns start two further on. In an
    // even column, row 4 has 4 % 3 + 1 = 2; the cells above and below have 1 and 3, and the
    // neighbours in the odd columns, on rows 3 and 4, have 3 and 1.
    std::vector<int> colours;
    for (int cell = 0; cell < width * height; ++cell)
        colours.push_back((cell / width + 2 * (cell % width % 2)) % 3 + 1);
    return colours;
}

class HoneyComb : public ::testing::Test {
protected:
    // A newly built board is in Appearing. Setting Idle by hand lets a test search or move at
    // once, without ticking the board to rest.
    CHoneyComb& Build(int width = 8, int height = 7) {
        LevelParams p = HexParams();
        p.width = width;
        p.height = height;
        CHoneyComb& board = BuildKind<CHoneyComb>(h, p);
        board.state = BoardState::Idle;
        return board;
    }

    BoardHarness h;
};

TEST(HexLayout, OddColumnsStandHalfACellLower) {
    const HexLayout layout{30, 50, 8, 7, 40, 45};
    int x = 0;
    int y = 0;
    layout.CellToPixel(1, x, y);
    EXPECT_EQ(x, 70);
    EXPECT_EQ(y, 72); // 45 / 2 gives 22
    layout.CellToPixel(2, x, y);
    EXPECT_EQ(x, 110);
    EXPECT_EQ(y, 50);
    // Column 5 of row 3: x is 30 + 5 * 40, and the odd column adds the same 22 below the row's
    // top.
    layout.CellToPixel(8 * 3 + 5, x, y);
    EXPECT_EQ(x, 230);
    EXPECT_EQ(y, 50 + 3 * 45 + 22);
}

TEST(HexLayout, PointsFindTheCellWhoseRectangleHoldsThem) {
    // Columns of 40 from x 30; even columns from y 50, odd ones from y 73,
    // seven rows of 46.
    const HexLayout layout{30, 50, 8, 7, 40, 46};
    const struct {
        int x;
        int y;
        int cell;
    } cases[] = {
        {30, 50, 0},  {69, 95, 0},   {69, 96, 8},   {29, 60, -1},  {31, 49, -1},
        {31, 40, -1}, {75, 60, -1},  {75, 72, -1},  {75, 73, 1},   {75, 118, 1},
        {75, 119, 9}, {31, 371, 48}, {31, 372, -1}, {75, 394, 49}, {75, 395, -1},
        {349, 73, 7}, {350, 73, -1}, {310, 60, -1}, {300, 60, 6},  {-500, -500, -1},
    };
    // Left and top edges belong to a cell, right and bottom edges do not: 50 + 7 * 46 = 372 is
    // already outside column 0. The points just left of or above the board matter because integer
    // division rounds towards zero, so (29 - 30) / 40 alone would give column 0.
    for (const auto& c : cases)
        EXPECT_EQ(layout.PixelToCell(c.x, c.y), c.cell) << "(" << c.x << ", " << c.y << ")";
}

TEST(HexLayout, DiagonalsStepByTheParityOfTheNewColumn) {
    const struct {
        HexStep (*step)(int, int, int);
        HexStep from;
        int direction;
        std::vector<std::pair<int, int>> path;
    } cases[] = {
        {FallingStep, {0, 0}, 1, {{1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {FallingStep, {4, 2}, -1, {{3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {RisingStep, {0, 2}, 1, {{1, 1}, {2, 1}, {3, 0}, {4, 0}}},
        {RisingStep, {4, 0}, -1, {{3, 0}, {2, 1}, {1, 1}, {0, 2}}},
    };
    // A step downwards adds a row on entering an even column, and a step upwards takes one away on
    // entering an odd column; the other steps keep the row. The second and fourth paths walk the
    // first and third back, so both directions must agree on the parity rule.
    for (const auto& c : cases) {
        HexStep at = c.from;
        for (const auto& expected : c.path) {
            at = c.step(at.column, at.row, c.direction);
            EXPECT_EQ(std::make_pair(at.column, at.row), expected);
        }
    }
}

TEST(HexLayout, TriangleNeverReachesAcrossTheBoard) {
    // Cells 9 pixels wide: the right margin of 0.526 cells lets the centre
    // of the last column through, where the pointer's side is the right.
    const HexLayout layout{30, 50, 8, 7, 9, 46};
    int cells[5] = {};
    // The last column covers x 93 to 101, so its centre is 97. A point there needs a column
    // further right and must be refused, while one pixel to the left the triangle closes with
    // column 6.
    const int lastCentreX = 30 + 7 * 9 + 4;
    EXPECT_FALSE(layout.ChooseTriangle(lastCentreX, 150, cells));
    ASSERT_TRUE(layout.ChooseTriangle(lastCentreX - 1, 150, cells));
    // A cell taken from beyond the right edge would be numbered as column 0 of a later row, with a
    // remainder of 0, so remainders of 6 and 7 prove that nothing wrapped round.
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(cells[i] % 8, 6) << cells[i];
}

TEST_F(HoneyComb, EveryCellsNeighboursAreTheSixNearestCentres) {
    CHoneyComb& board = Build();
    const HexPicture picture = PictureOf(*h.board);
    for (int cell = 0; cell < 56; ++cell) {
        // SpreadJoker puts the cell's neighbours into touchedCells, so the list is emptied first,
        // or the neighbours of earlier cells would be compared as well.
        board.touchedCells.clear();
        board.SpreadJoker(cell);
        const std::set<int> spread(board.touchedCells.begin(), board.touchedCells.end());
        EXPECT_EQ(spread, picture.Neighbours(cell)) << "cell " << cell;
    }
    board.touchedCells.clear();
    // An even column's top cell and an odd column's bottom cell have three
    // neighbours, the corners two or three.
    EXPECT_EQ(picture.Neighbours(2).size(), 3u);
    // Cell 49 is column 1 on the last row: it touches 41 above it and 48 and 50 beside it, as the
    // places lower down are off the board.
    EXPECT_EQ(picture.Neighbours(49).size(), 3u);
    EXPECT_EQ(picture.Neighbours(0).size(), 2u);
    EXPECT_EQ(picture.Neighbours(7).size(), 3u);
}

TEST_F(HoneyComb, RunsGoAlongTheVerticalAndBothDiagonals) {
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> cells; // column, row
        int lineLen;
        bool run;
    } cases[] = {
        {"falling diagonal", {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}, 5, true},
        {"stairs that are no diagonal", {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}, 5, false},
        {"rising diagonal", {{0, 2}, {1, 1}, {2, 1}, {3, 0}, {4, 0}}, 5, true},
        {"vertical", {{3, 2}, {3, 3}, {3, 4}}, 3, true},
        {"one short", {{5, 1}, {6, 1}, {7, 2}}, 4, false},
        {"same row is no line", {{0, 3}, {1, 3}, {2, 3}}, 3, false},
    };
    // The stairs fail at their first step, since (1, 1) does not touch (0, 0). The cells of one
    // row do touch, but the line bends: it falls into the odd column and rises out of it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CHoneyComb& board = Build();
        board.lineLen = c.lineLen;
        std::vector<int> colours = Unmatched(8, 7);
        std::set<int> cells;
        for (const auto& [column, row] : c.cells) {
            colours[row * 8 + column] = 4;
            cells.insert(row * 8 + column);
        }
        h.SetColours(colours);
        // Touching one cell has to be enough to find the whole run. On the rising diagonal the
        // lowest number is cell 3, the fourth of the five, so the search must go both ways from
        // it.
        board.touchedCells = {*cells.begin()};
        EXPECT_EQ(board.FindMatches(), c.run);
        EXPECT_EQ(h.Marked(), c.run ? cells : std::set<int>{});
        // The touched cells are used up by the search whether or not it finds a run.
        EXPECT_TRUE(board.touchedCells.empty());
    }
}

TEST_F(HoneyComb, JokersCompleteRunsAndCollectPiecesBreakThem) {
    // The falling diagonal from (0, 0) over cells 0, 1, 10, 11, 20.
    const struct {
        const char* name;
        std::vector<int> diagonal;
        int touched;
        bool run;
    } cases[] = {
        {"two jokers and three pieces", {0, 4, 0, 4, 4}, 1, true},
        {"touched joker hands on to its neighbours", {0, 4, 0, 4, 4}, 0, true},
        {"joker in another run's colour", {4, 4, 0, 4, 4}, 20, true},
        {"collect piece breaks the run", {4, 4, 6, 4, 4}, 0, false},
        {"touched collect piece", {6, 4, 4, 4, 4}, 0, false},
    };
    const int diagonal[] = {0, 1, 10, 11, 20};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CHoneyComb& board = Build();
        // With a length of five, all five cells of the diagonal are needed, so one piece that does
        // not fit is enough to prevent the run.
        board.lineLen = 5;
        std::vector<int> colours = Unmatched(8, 7);
        for (int i = 0; i < 5; ++i)
            colours[diagonal[i]] = c.diagonal[i];
        h.SetColours(colours);
        board.touchedCells = {c.touched};
        EXPECT_EQ(board.FindMatches(), c.run);
        // Jokers may take on a run's colour only while the search lasts. Afterwards the list of
        // recoloured ones must be empty and each joker must be 0 again, even when a run was found.
        EXPECT_TRUE(board.recolouredJokers.empty());
        EXPECT_EQ(h.Colours(), colours) << "a joker kept a borrowed colour";
    }
}

TEST_F(HoneyComb, RunsScoreOncePerTouchedEntryAndPerDirection) {
    CHoneyComb& board = Build();
    board.scoringOn = true;
    board.startScore = 10;
    board.deltaScore = 5;
    std::vector<int> colours = Unmatched(8, 7);
    // Through cell 19 (column 3, row 2) a vertical run of three and a
    // falling diagonal of three, (2, 2), (3, 2), (4, 3).
    for (int cell : {11, 19, 27, 18, 28})
        colours[cell] = 4;
    h.SetColours(colours);
    // Cell 19 lies in both runs, and each run of three adds the startScore of 10, so the score is
    // 10 + 10.
    board.touchedCells = {19};
    ASSERT_TRUE(board.FindMatches());
    EXPECT_EQ(board.score, 20) << "a vertical and a diagonal run through one cell";
    EXPECT_EQ(h.Marked(), (std::set<int>{11, 18, 19, 27, 28}));

    // The second search uses the same colours, so the score goes back to 0 to let its 20 be
    // counted from nothing. Cells 11 and 27 are the two ends of the vertical run, and each end
    // scores it.
    board.score = 0;
    board.state = BoardState::Idle;
    board.touchedCells = {11, 27};
    ASSERT_TRUE(board.FindMatches());
    EXPECT_EQ(board.score, 20) << "the vertical run, once for each touched cell in it";
}

TEST_F(HoneyComb, SearchAndCountAgreeWithTheRulesOnRandomBoards) {
    CHoneyComb& board = Build(7, 6);
    const HexPicture picture = PictureOf(*h.board);
    // A fixed seed gives the same 200 boards on every run of the test. The colours are 1 to 5,
    // without jokers, because HexMoveKeys does not handle those.
    platform::srand(99);
    int withoutMove = 0;
    for (int round = 0; round < 200; ++round) {
        std::vector<int> colours;
        for (int cell = 0; cell < 42; ++cell)
            colours.push_back(platform::rand() % 5 + 1);
        h.SetColours(colours);
        board.state = BoardState::Idle;
        // A random board may already hold runs. Swapping two equal neighbours leaves such a run
        // standing, so the reference includes it among the keys, and CountMoves has to do the
        // same.
        const std::set<std::string> expected = HexMoveKeys(picture, colours, 3, 6);

        // moveKeys is not cleared between rounds, so CountMoves must start its list afresh.
        // Turning the list into a set hides duplicates, which is why the size is compared too.
        board.CountMoves();
        EXPECT_EQ(std::set<std::string>(board.moveKeys.begin(), board.moveKeys.end()), expected);
        EXPECT_EQ(board.moveKeys.size(), expected.size()) << "keys are distinct";

        const bool found = board.FindMove();
        EXPECT_EQ(found, !expected.empty());
        EXPECT_EQ(board.state, BoardState::Idle);
        EXPECT_EQ(h.Colours(), colours);
        if (!found) {
            ++withoutMove;
            continue;
        }
        // The move found swaps neighbours into a run, and no cell after it
        // has any such move.
        const int cell = board.hexHintCell;
        const int partner = board.hexHintNeighbour;
        EXPECT_TRUE(picture.Neighbours(cell).count(partner));
        // Each trial swaps in a copy, so the trials do not affect one another. Both ends are
        // checked because a swap may complete a run at either of them.
        auto makesRun = [&](int a, int b) {
            std::vector<int> swapped = colours;
            std::swap(swapped[a], swapped[b]);
            return !HexRunsThrough(picture, swapped, a, 3, 6).empty() ||
                   !HexRunsThrough(picture, swapped, b, 3, 6).empty();
        };
        EXPECT_TRUE(makesRun(cell, partner));
        // The same swap is tried from both of its cells, so a partner with a higher number than
        // the hint cell would fail here. The hint cell is therefore the higher of the two.
        for (int later = cell + 1; later < 42; ++later) {
            for (int other : picture.Neighbours(later))
                EXPECT_FALSE(makesRun(later, other)) << later << " with " << other;
        }
    }
    // At least one board must have had a move, or the checks of the hint would not have run at
    // all.
    EXPECT_LT(withoutMove, 200);
}

TEST_F(HoneyComb, BoardWithoutMoveCountsNothingAndFindsNothing) {
    CHoneyComb& board = Build();
    const std::vector<int> colours = Unmatched(8, 7);
    h.SetColours(colours);
    board.CountMoves();
    EXPECT_TRUE(board.moveKeys.empty());
    EXPECT_FALSE(board.FindMove());
    EXPECT_EQ(board.state, BoardState::Idle);
    EXPECT_EQ(h.Colours(), colours);
    // Without a move to show, the search may not leave any piece's picture running.
    for (const auto& ball : board.cells) {
        EXPECT_TRUE(ball->picture->stopped);
        EXPECT_EQ(ball->picture->currentFrame, 0);
    }
}

TEST_F(HoneyComb, CountedJokersLookOnlyAtTheirOwnNeighbours) {
    CHoneyComb& board = Build();
    std::vector<int> colours = Unmatched(8, 7);
    // A joker in the last column of row 2, and a run in column 0 below it
    // that would be counted if the joker's right neighbour wrapped round to
    // the next row.
    colours[23] = 0;
    for (int cell : {24, 32, 40})
        colours[cell] = 4;
    board.moveKeys.clear();
    // The joker is cell 23, and the cell numbered one higher is 24, the top of the run in column
    // 0. CollectRuns adds to moveKeys without a swap, so the list must still be empty after this
    // call.
    board.CollectRuns(colours.data(), 7, 2);
    EXPECT_TRUE(board.moveKeys.empty());
    // Called for a cell of the run itself, it does find the run, which shows that the empty result
    // before came from the edge and not from the colours.
    board.CollectRuns(colours.data(), 0, 3);
    EXPECT_EQ(board.moveKeys, std::vector<std::string>({"24-32-40-"}));
}

TEST_F(HoneyComb, FreshBoardHasNoRunAndRestsInItsHexagonalPlaces) {
    for (std::uint32_t seed : {1u, 77u, 4096u}) {
        // The seed is given when the harness is made, so every seed gets a harness of its own
        // instead of the fixture's.
        BoardHarness fresh(seed);
        LevelParams p = HexParams();
        p.width = 10;
        p.height = 9;
        CHoneyComb& board = BuildKind<CHoneyComb>(fresh, p);
        const HexPicture picture{board.left, board.top, 10, 9, board.gridWidth, board.gridHeight};
        const std::vector<int> colours = fresh.Colours();
        EXPECT_EQ(board.state, BoardState::Appearing);
        EXPECT_EQ(board.lastTurnColours, colours);
        for (int cell = 0; cell < 90; ++cell) {
            // A new board may not contain a finished run, and its colours from 1 to 5 exclude both
            // jokers and collect pieces.
            EXPECT_TRUE(HexRunsThrough(picture, colours, cell, 3, 6).empty()) << "cell " << cell;
            EXPECT_GE(colours[cell], 1);
            EXPECT_LT(colours[cell], 6);
            const CGenericBall& ball = *board.cells[cell];
            int x = 0;
            int y = 0;
            board.CellToPixel(cell, x, y);
            EXPECT_EQ(ball.picture->x, x);
            EXPECT_EQ(ball.picture->y, y);
            EXPECT_EQ(ball.shadow->y, y);
            EXPECT_TRUE(ball.picture->stopped);
            EXPECT_EQ(ball.picture->currentFrame, 0);
        }
        fresh.Tick();
        EXPECT_NE(board.state, BoardState::Appearing) << "at rest, it leaves Appearing at once";
    }
}

TEST_F(HoneyComb, RestoredBoardStandsInHexagonalPlaces) {
    CHoneyComb& board = Build();
    std::vector<int> colours = Unmatched(8, 7);
    // A collect piece and a joker are saved too, so restoring must keep 6 and 0 as they are and
    // not replace them with ordinary colours.
    colours[9] = 6;
    colours[20] = 0;
    OConfig store;
    const std::vector<int> saved = colours;
    store.SetIntArray("gamesave.lastturnballs", saved.data(), 56, ' ');
    store.SetInt("gamesave.tc", 12);
    board.RestoreGame(&store);
    EXPECT_EQ(h.Colours(), colours);
    EXPECT_EQ(board.cycleCount, 12);
    EXPECT_EQ(board.state, BoardState::Appearing);
    for (int cell = 0; cell < 56; ++cell) {
        int x = 0;
        int y = 0;
        board.CellToPixel(cell, x, y);
        EXPECT_EQ(board.cells[cell]->picture->y, y) << "cell " << cell;
        EXPECT_EQ(board.cells[cell]->shadow->x, x) << "cell " << cell;
    }
}

TEST_F(HoneyComb, AcceptedSwapCommitsIntoHexagonalPlaces) {
    CHoneyComb& board = Build();
    std::vector<int> colours = Unmatched(8, 7);
    // Column 1 (odd) holds 4 at rows 1 and 2; the 4 at (0, 3) swaps into
    // (1, 3), its other-row neighbour across the column.
    colours[9] = 4;
    colours[17] = 4;
    colours[24] = 4;
    h.SetColours(colours);
    // The swap puts a 4 into cell 25, below 9 and 17, and so completes a vertical run of three in
    // column 1.
    board.TryMove(24, 25);
    ASSERT_EQ(board.state, BoardState::Moving);
    // Ticking stops as soon as the board leaves Moving, so the colour and the places are checked
    // straight after the commit. The limit of 100 makes a board that stays in Moving fail the test
    // instead of hanging it.
    ASSERT_TRUE(h.TickUntil([&] { return board.state != BoardState::Moving; }, 100));
    EXPECT_EQ(board.state, BoardState::Removing);
    EXPECT_EQ(board.cells[25]->colour, 4);
    // Both cells are on row 3, yet cell 25 stands half a cell lower, so places worked out from the
    // row alone would be wrong for it.
    for (int cell : {24, 25}) {
        int x = 0;
        int y = 0;
        board.CellToPixel(cell, x, y);
        EXPECT_EQ(board.cells[cell]->picture->x, x);
        EXPECT_EQ(board.cells[cell]->picture->y, y);
    }
}

} // namespace
} // namespace boards_test

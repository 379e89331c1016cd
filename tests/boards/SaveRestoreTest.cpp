/*
 * Checks that a board's turn can be written to a config store and read back, and that its piece
 * pictures can be exchanged while it is in play. The tests build boards through the shared
 * harness, bring them to the wanted point by setting colours or by ticking, and then compare
 * colours, sprites and counters. A save consists of two entries, the colour array and the cycle
 * count. The harness reports on its current board, so anything needed from an earlier board is
 * copied out before the next one is built.
 */
#include "BoardHarness.h"

#include <gtest/gtest.h>

namespace boards_test {
namespace {

class SaveRestore : public ::testing::Test {
protected:
    CGenericGrid& Build(int width, int height, int level = 1) {
        LevelParams p = SquareParams();
        p.width = width;
        p.height = height;
        return h.Build(p, level);
    }

    // Writes the two save entries by hand, with the colours as raw bracketed text, so a test can
    // also offer arrays that do not fit the board.
    static OConfig Saved(const std::string& colours, int cycles) {
        OConfig store;
        store.values["gamesave.lastturnballs"] = colours;
        store.SetInt("gamesave.tc", cycles);
        return store;
    }

    // Declared before the harness, so that the board goes first.
    const Templates other{20};
    BoardHarness h;
};

TEST_F(SaveRestore, SavesTheLastCompletedTurnRowByRow) {
    CGenericGrid& board = Build(3, 2);
    h.SetColours({1, 2, 3, 4, 0, 5});
    // The snapshot has to follow SetColours, because a save writes the last completed turn and not
    // the cells as they stand.
    board.SnapshotTurn();
    board.cycleCount = 17;
    OConfig store;
    board.SaveGame(&store);
    EXPECT_EQ(store.values["gamesave.lastturnballs"], "[1 2 3 4 0 5]");
    EXPECT_EQ(store.values["gamesave.tc"], "17");
}

TEST_F(SaveRestore, SaveInTheMiddleOfATurnStoresTheTurnBefore) {
    CGenericGrid& board = Build(8, 7);
    // Read before the first tick: neither the appearing nor the unfinished move below completes a
    // turn, so these are the colours the save must hold.
    const std::vector<int> fresh = h.Colours();
    ASSERT_TRUE(h.TickUntil([&] { return board.state == BoardState::Idle; }));
    ASSERT_TRUE(board.FindMove());
    board.TryMove(board.moveCellA, board.moveCellB);
    ASSERT_TRUE(h.TickUntil([&] { return board.state == BoardState::Rising; }));
    OConfig store;
    board.SaveGame(&store);
    int count = 0;
    // The array returned is the caller's to free, hence the owning pointer.
    std::unique_ptr<int[]> saved(store.GetIntArray("gamesave.lastturnballs", &count, ' '));
    EXPECT_EQ(std::vector<int>(saved.get(), saved.get() + count), fresh);
}

TEST_F(SaveRestore, RestoreRebuildsThePiecesAndAppears) {
    CGenericGrid& board = Build(3, 2);
    // Colour 6 in the store below is accepted only because it is the highest this board allows.
    ASSERT_EQ(board.colors, 6);
    OConfig store = Saved("[1 2 3 4 0 6]", 42);
    board.RestoreGame(&store);

    EXPECT_EQ(h.Colours(), (std::vector<int>{1, 2, 3, 4, 0, 6}));
    EXPECT_EQ(board.lastTurnColours, h.Colours());
    EXPECT_EQ(board.cycleCount, 42);
    EXPECT_EQ(board.state, BoardState::Appearing);
    EXPECT_TRUE(board.risingBalls.empty());
    EXPECT_TRUE(board.flyingBalls.empty());
    for (int cell = 0; cell < 6; ++cell) {
        const CGenericBall& ball = *board.cells[cell];
        EXPECT_FALSE(ball.marked);
        EXPECT_EQ(PictureOf(*ball.picture), ball.colour);
        // Cells count row by row: cell 4 is column 1 of row 1, so its picture stands at x 70, y
        // 90.
        EXPECT_EQ(ball.picture->x, 30 + cell % 3 * 40);
        EXPECT_EQ(ball.picture->y, 50 + cell / 3 * 40);
        EXPECT_EQ(ball.picture->currentFrame, 4);
        EXPECT_FALSE(ball.picture->stopped);
    }
    // Three collect pieces needed, one on the board.
    EXPECT_EQ(board.collectionCounter->digits[1]->currentState, 2);
    // Only the new pieces are on the screen: 6 pieces, icon, hint, 5 digits.
    EXPECT_EQ(h.screen.clips.size(), 2u * 6 + 2 + 1 + 5);
}

// A refusal must be complete: the pieces, the last turn, the cycle count and the number of sprites
// all stay as built. The two level cases carry a fitting array, so only the level can cause the
// refusal.
TEST_F(SaveRestore, RestoreRefusesAStoreThatDoesNotFitTheBoard) {
    struct Case {
        const char* what;
        const char* colours;
        int level;
    };
    const Case cases[] = {
        {"short array", "[1 2 3 4 5]", 1},
        {"long array", "[1 2 3 4 5 1 2]", 1},
        {"colour above C", "[1 2 3 4 5 7]", 1},
        {"negative colour", "[1 2 3 -1 5 1]", 1},
        {"no array", "", 1},
        {"level 0", "[1 2 3 4 5 1]", 0},
        {"level past the walk", "[1 2 3 4 5 1]", 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGenericGrid& board = Build(3, 2, c.level);
        const std::vector<int> fresh = h.Colours();
        const std::size_t clips = h.screen.clips.size();
        // The 9 differs from a new board's 0, so a restore that took the cycle count before
        // rejecting the colours would show.
        OConfig store = Saved(c.colours, 9);
        if (!*c.colours)
            store.values.erase("gamesave.lastturnballs");
        board.RestoreGame(&store);
        EXPECT_EQ(h.Colours(), fresh);
        EXPECT_EQ(board.lastTurnColours, fresh);
        EXPECT_EQ(board.cycleCount, 0);
        EXPECT_EQ(h.screen.clips.size(), clips);
    }
}

TEST_F(SaveRestore, SaveAndRestoreRoundTripThroughTheStore) {
    CGenericGrid& first = Build(8, 7);
    first.cycleCount = 5;
    OConfig store;
    first.SaveGame(&store);
    const std::vector<int> colours = h.Colours();

    CGenericGrid& second = Build(8, 7);
    second.RestoreGame(&store);
    EXPECT_EQ(h.Colours(), colours);
    EXPECT_EQ(second.cycleCount, 5);
}

TEST_F(SaveRestore, PictureChangeShowsTheNewListUnrotated) {
    CGenericGrid& board = Build(8, 7, 2);
    // At level 2 colour 1 shows picture 2, so a new list that was rotated as well would fail the
    // checks below.
    ASSERT_EQ(PictureOf(*board.pictures[1]), 2);
    board.SetPictureSet(&other.pictures);
    for (const auto& ball : board.cells) {
        EXPECT_EQ(PictureOf(*ball->picture, 20), ball->colour);
        // The new picture carries on where the shadow is.
        EXPECT_EQ(ball->picture->x, ball->shadow->x);
        // Deeper sprites come first on the screen, so one less than the shadow's depth keeps the
        // picture just above it.
        EXPECT_EQ(ball->picture->depth, ball->shadow->depth - 1);
        EXPECT_EQ(ball->picture->frameDelay, ball->shadow->frameDelay);
        EXPECT_EQ(ball->picture->currentFrame, ball->shadow->currentFrame);
    }
    EXPECT_EQ(PictureOf(*board.collectionIcon, 20), 6);
    EXPECT_EQ(board.collectionIcon->x, 731);
    EXPECT_EQ(board.collectionIcon->depth, -10000);
    // Each of the 56 pieces has a picture and a shadow, 120 sprites in total, so the replaced
    // pictures must have left the screen.
    EXPECT_EQ(h.screen.clips.size(), 2u * 56 + 2 + 1 + 5);
    // The screen keeps its depth order: deeper sprites first.
    for (std::size_t i = 1; i < h.screen.clips.size(); ++i)
        EXPECT_GE(h.screen.clips[i - 1]->depth, h.screen.clips[i]->depth);
}

TEST_F(SaveRestore, PictureChangeDuringARefillKeepsRisingPiecesOnTheirPaths) {
    CGenericGrid& board = Build(8, 7);
    ASSERT_TRUE(h.TickUntil([&] { return board.state == BoardState::Idle; }));
    ASSERT_TRUE(board.FindMove());
    board.TryMove(board.moveCellA, board.moveCellB);
    ASSERT_TRUE(h.TickUntil([&] { return !board.risingBalls.empty(); }));
    board.SetPictureSet(&other.pictures);
    for (const auto& ball : board.risingBalls) {
        EXPECT_EQ(PictureOf(*ball->picture, 20), ball->colour);
        // A picture that lost its path would stay behind while its shadow rose.
        EXPECT_EQ(ball->picture->path.size(), ball->shadow->path.size());
        EXPECT_FALSE(ball->picture->path.empty());
    }
    // No offset of 20 here: pieces already flying keep their old pictures.
    for (const auto& ball : board.flyingBalls)
        EXPECT_EQ(PictureOf(*ball->picture), ball->colour);
    // The templates of the old list stay the screen's; the board keeps going.
    ASSERT_TRUE(h.TickUntil([&] {
        return board.state == BoardState::Idle || board.state == BoardState::NoMoves ||
               board.state == BoardState::Won;
    }));
}

} // namespace
} // namespace boards_test

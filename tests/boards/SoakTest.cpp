#include "BoardHarness.h"

#include <gtest/gtest.h>
#include <set>

namespace boards_test {
namespace {

struct SoakCase {
    const char* name;
    int width;
    int height;
    int colors;
    int lineLen;
    double bonusRisk; // percent
    int collectionSize;
};

const SoakCase kSoakCases[] = {
    {"8x7, six colours, runs of 3", 8, 7, 6, 3, 2, 4},
    {"8x8, four colours, many jokers", 8, 8, 4, 3, 30, 6},
    {"10x9, nine colours, runs of 4", 10, 9, 9, 4, 5, 2},
    {"9x5, three colours, runs of 2", 9, 5, 3, 2, 10, 3},
    {"8x6, five colours, quick wins", 8, 6, 5, 3, 4, 1},
};

// What holds between any two ticks of any board.
void CheckInvariants(const BoardHarness& h) {
    const CGenericGrid& board = *h.board;
    std::set<const CGenericBall*> seen;
    std::size_t pieces = 0;
    auto check = [&](const CGenericBall& ball) {
        ++pieces;
        ASSERT_TRUE(seen.insert(&ball).second) << "a piece stands in two places";
        ASSERT_GE(ball.colour, 0);
        ASSERT_LE(ball.colour, board.colors);
        ASSERT_NE(ball.picture, nullptr);
        ASSERT_NE(ball.shadow, nullptr);
    };
    ASSERT_EQ(board.cells.size(), static_cast<std::size_t>(board.width * board.height));
    for (const auto& ball : board.cells) {
        if (ball)
            check(*ball);
    }
    std::set<int> targets;
    for (const auto& ball : board.risingBalls) {
        check(*ball);
        ASSERT_GE(ball->cell, 0);
        ASSERT_LT(ball->cell, static_cast<int>(board.cells.size()));
        ASSERT_EQ(board.cells[ball->cell], nullptr) << "a new piece heads for a full cell";
        ASSERT_TRUE(targets.insert(ball->cell).second) << "two new pieces head for one cell";
    }
    for (const auto& ball : board.flyingBalls)
        check(*ball);
    ASSERT_TRUE(board.recolouredJokers.empty());
    // Every piece shows its picture and shadow; besides them the screen holds
    // the icon, its shadow, the hint button and five counter digits.
    ASSERT_EQ(h.screen.clips.size(), 2 * pieces + 8);
    if (board.state == BoardState::Idle) {
        ASSERT_TRUE(board.risingBalls.empty());
        ASSERT_TRUE(board.touchedCells.empty());
        ASSERT_FALSE(board.scoringOn);
        for (const auto& ball : board.cells) {
            ASSERT_NE(ball, nullptr) << "an idle board has an empty cell";
            ASSERT_FALSE(ball->marked);
        }
    }
}

TEST(Soak, BoardsPlayTheirOwnMovesForThousandsOfTurns) {
    constexpr long kTurnsPerCase = 400;
    long totalTurns = 0;
    for (const SoakCase& c : kSoakCases) {
        SCOPED_TRACE(c.name);
        for (std::uint32_t seed : {7u, 2026u}) {
            BoardHarness h(seed);
            LevelParams p = SquareParams();
            p.width = c.width;
            p.height = c.height;
            p.colors = c.colors;
            p.lineLen = c.lineLen;
            p.bonusRisk = c.bonusRisk;
            p.dBonusRisk = 0;
            p.collectionSize = c.collectionSize;
            SelfPlay play(h, p);
            const long maxTicks = kTurnsPerCase * 2000;
            while (play.turns < kTurnsPerCase / 2 && play.ticks < maxTicks) {
                play.Step();
                CheckInvariants(h);
                if (::testing::Test::HasFatalFailure())
                    return;
            }
            EXPECT_GE(play.turns, kTurnsPerCase / 2) << "seed " << seed;
            totalTurns += play.turns;
        }
    }
    EXPECT_GE(totalTurns, 2000);
}

} // namespace
} // namespace boards_test

#include "BoardHarness.h"
#include "SoakLoop.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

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
    long turns; // per seed; long cascades make some cases slow
};

const SoakCase kSoakCases[] = {
    {"SixColoursRunsOfThree", 8, 7, 6, 3, 2, 4, 300},
    {"FourColoursManyJokers", 8, 8, 4, 3, 30, 6, 200},
    {"NineColoursRunsOfFour", 10, 9, 9, 4, 5, 2, 150},
    {"ThreeColoursRunsOfThree", 9, 6, 3, 3, 10, 3, 60},
    {"FourColoursRunsOfTwo", 6, 5, 4, 2, 3, 2, 100},
    {"FiveColoursQuickWins", 8, 6, 5, 3, 4, 1, 300},
};

// What holds between any two ticks of any board, and more once it is idle;
// the first thing that does not, or nothing. Checked on every tick, so it
// avoids allocating.
std::string BrokenInvariant(const BoardHarness& h, std::vector<const CGenericBall*>& seen) {
    if (std::string broken = BrokenPieceInvariant(h, seen); !broken.empty())
        return broken;
    const CGenericGrid& board = *h.board;
    if (board.state != BoardState::Idle)
        return {};
    if (!board.risingBalls.empty() || !board.touchedCells.empty() || board.scoringOn)
        return "an idle board is still in a turn";
    for (const auto& ball : board.cells) {
        if (!ball)
            return "an idle board has an empty cell";
        if (ball->marked)
            return "an idle board has a marked piece";
    }
    return {};
}

class Soak : public ::testing::TestWithParam<SoakCase> {};

// The cases together play thousands of turns.
TEST_P(Soak, BoardsPlayTheirOwnMovesWithEveryTickSound) {
    const SoakCase& c = GetParam();
    const long turns = c.turns;
    for (std::uint32_t seed : {7u, 2026u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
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
        ASSERT_NO_FATAL_FAILURE(PlayEveryTickChecked(play, h, turns, BrokenInvariant));
    }
}

INSTANTIATE_TEST_SUITE_P(Configurations, Soak, ::testing::ValuesIn(kSoakCases),
                         [](const ::testing::TestParamInfo<SoakCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

} // namespace
} // namespace boards_test

/*
 * Checks how level parameters are read from a configuration store and how they change from level
 * to level. LevelParams::Read collects the values under a prefix, WalkToLevel turns them and a
 * level number into the LevelSetup of that level, and FinalLevel, IsReachableLevel, IsLevelInWalk
 * and IsPlayable answer questions about the walk as a whole. The tests share the SixColours
 * parameters and change single values to reach the edge cases. The walk is made of rows that get
 * one level shorter each time, and a board's final level ends the row in which it is eight cells
 * wide.
 */
#include "boards/LevelParams.h"

#include "store/OConfig.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>

namespace {

// Six colours on a board of 10 x 9 cells of 40 x 46 pixels at (30, 50).
LevelParams SixColours() {
    LevelParams p;
    p.left = 30;
    p.top = 50;
    p.width = 10;
    p.height = 9;
    p.gridWidth = 40;
    p.gridHeight = 46;
    p.prompts = 1;
    p.lineLen = 3;
    p.colors = 6;
    p.collectionSize = 4;
    p.dCollectionSize = 2;
    p.bonusRisk = 1.5;
    p.dBonusRisk = 0.5;
    p.bonusRiskSteps = 3;
    p.startS = 10;
    p.deltaS = 5;
    // Added to the starting score once per level, not once per row.
    p.deldaLs = 2;
    return p;
}

TEST(LevelParams, ReadsEveryKeyUnderThePrefix) {
    OConfig config;
    // One kind is written as a block and the other as a single dotted key; both forms must be
    // found under their prefix.
    const char* text = "generic_novice = {\n"
                       " left=30 top=50 width=10 height=9 gridwidth=40 gridheight=46\n"
                       " prompts=1 linelen=3 colors=6 collectionsize=4 dcollectionsize=2\n"
                       " bonusrisk=1.5 dbonusrisk=0.5 bonusrisksteps=3\n"
                       " start_s=10 delta_s=5 delda_ls=2\n"
                       "}\n"
                       "generic_expert.colors=9\n";
    config.LoadFromText(text);
    const LevelParams p = LevelParams::Read(config, "generic_novice");
    const LevelParams want = SixColours();
    EXPECT_EQ(p.left, want.left);
    EXPECT_EQ(p.top, want.top);
    EXPECT_EQ(p.width, want.width);
    EXPECT_EQ(p.height, want.height);
    EXPECT_EQ(p.gridWidth, want.gridWidth);
    EXPECT_EQ(p.gridHeight, want.gridHeight);
    EXPECT_EQ(p.prompts, want.prompts);
    EXPECT_EQ(p.lineLen, want.lineLen);
    EXPECT_EQ(p.colors, want.colors);
    EXPECT_EQ(p.collectionSize, want.collectionSize);
    EXPECT_EQ(p.dCollectionSize, want.dCollectionSize);
    EXPECT_DOUBLE_EQ(p.bonusRisk, want.bonusRisk);
    EXPECT_DOUBLE_EQ(p.dBonusRisk, want.dBonusRisk);
    EXPECT_DOUBLE_EQ(p.bonusRiskSteps, want.bonusRiskSteps);
    EXPECT_EQ(p.startS, want.startS);
    EXPECT_EQ(p.deltaS, want.deltaS);
    EXPECT_EQ(p.deldaLs, want.deldaLs);

    // Keys that are absent read as 0 and are not borrowed from the other kind, although that one
    // sets them.
    const LevelParams missing = LevelParams::Read(config, "generic_expert");
    EXPECT_EQ(missing.colors, 9);
    EXPECT_EQ(missing.width, 0);
    EXPECT_EQ(missing.bonusRisk, 0);
}

struct WalkRow {
    int level;
    int row;
    int levelPos;
    int colors;
    int width;
    int height;
    int left;
    int top;
    int collectionSize;
};

// Rows of 6, 5, 4, 3, 2 and 1 levels; every completed row takes a colour, a
// column and a row and moves the board half a cell right and down.
TEST(LevelWalk, RowsOfSixColours) {
    // The collection size grows by 2 for each level within the row and by 2 for each completed
    // row: level 15 is position 3 of row 2, so 4 + 3 * 2 + 2 * 2 = 14. The walk has 6 + 5 + 4 + 3
    // + 2 + 1 = 21 levels, so level 22 shows the state after the last row, with no colours left.
    const WalkRow rows[] = {
        {1, 0, 0, 6, 10, 9, 30, 50, 4},    {6, 0, 5, 6, 10, 9, 30, 50, 14},
        {7, 1, 0, 5, 9, 8, 50, 73, 6},     {11, 1, 4, 5, 9, 8, 50, 73, 14},
        {12, 2, 0, 4, 8, 7, 70, 96, 8},    {15, 2, 3, 4, 8, 7, 70, 96, 14},
        {16, 3, 0, 3, 7, 6, 90, 119, 10},  {18, 3, 2, 3, 7, 6, 90, 119, 14},
        {19, 4, 0, 2, 6, 5, 110, 142, 12}, {20, 4, 1, 2, 6, 5, 110, 142, 14},
        {21, 5, 0, 1, 5, 4, 130, 165, 14}, {22, 6, 0, 0, 4, 3, 150, 188, 16},
    };
    for (const WalkRow& want : rows) {
        SCOPED_TRACE("level " + std::to_string(want.level));
        const LevelSetup s = WalkToLevel(SixColours(), want.level);
        EXPECT_EQ(s.row, want.row);
        EXPECT_EQ(s.levelPos, want.levelPos);
        EXPECT_EQ(s.colors, want.colors);
        EXPECT_EQ(s.width, want.width);
        EXPECT_EQ(s.height, want.height);
        EXPECT_EQ(s.left, want.left);
        EXPECT_EQ(s.top, want.top);
        EXPECT_EQ(s.collectionSize, want.collectionSize);
        EXPECT_EQ(s.startScore, 10 + 2 * (want.level - 1));
        EXPECT_EQ(s.gridWidth, 40);
        EXPECT_EQ(s.lineLen, 3);
    }
}

TEST(LevelWalk, ShrinkDropsTheFractionOfHalfACell) {
    LevelParams p = SixColours();
    p.gridWidth = 41;
    p.gridHeight = 45;
    // Level 7 is the first after a completed row of six. The board moves by 41 / 2 = 20 and 45 / 2
    // = 22, both rounded down.
    const LevelSetup s = WalkToLevel(p, 7);
    EXPECT_EQ(s.left, 30 + 20);
    EXPECT_EQ(s.top, 50 + 22);
}

TEST(LevelWalk, JokerChanceSawtooth) {
    struct Case {
        double steps;
        // How many times dBonusRisk is added on each level. The count starts again from 0 on level
        // 7, the first level of the second row.
        int k[8]; // for levels 1 .. 8
    };
    const Case cases[] = {
        {3, {0, 1, 2, 1, 2, 2, 0, 1}},
        {2, {0, 1, 1, 0, 1, 1, 0, 1}},
        {0, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        LevelParams p = SixColours();
        p.bonusRiskSteps = c.steps;
        for (int level = 1; level <= 8; ++level) {
            SCOPED_TRACE("steps " + std::to_string(c.steps) + " level " + std::to_string(level));
            // For three steps, level 3 gives (1.5 + 2 * 0.5) * 100 = 250. With 0 steps the chance
            // stays at its base value.
            EXPECT_DOUBLE_EQ(WalkToLevel(p, level).bonusRisk, (1.5 + c.k[level - 1] * 0.5) * 100);
        }
    }
}

TEST(LevelWalk, FinalLevelEndsTheRowWhereTheBoardIsEightWide) {
    struct Case {
        int width;
        int finalLevel;
    };
    // Every completed row takes one column, so a width of 10 is down to 8 in the third row, which
    // ends at level 6 + 5 + 4 = 15. A width of 7 is below 8 from the start and has no final level,
    // which is reported as 0.
    const Case cases[] = {{8, 6}, {9, 11}, {10, 15}, {7, 0}, {12, 20}};
    for (const Case& c : cases) {
        LevelParams p = SixColours();
        p.width = c.width;
        SCOPED_TRACE("width " + std::to_string(c.width));
        EXPECT_EQ(p.FinalLevel(), c.finalLevel);
        // For the width of 7 no level equals 0, so IsFinal must be false throughout.
        for (int level = 1; level <= 22; ++level)
            EXPECT_EQ(WalkToLevel(p, level).IsFinal(), level == c.finalLevel) << level;
    }
}

TEST(LevelWalk, LevelsOutsideTheWalkStayFinite) {
    LevelParams p = SixColours();
    // Extreme steps make plain int arithmetic overflow after a few levels, so the walk has to
    // limit its results.
    p.deldaLs = INT_MAX;
    p.dCollectionSize = INT_MIN;
    for (int level : {INT_MIN, -1, 0, 23, 1000, INT_MAX}) {
        const LevelSetup s = WalkToLevel(p, level);
        EXPECT_GE(s.colors, 0);
        // Six rows can take at most six of the ten columns, so the width stops at 4 however large
        // the level is.
        EXPECT_GE(s.width, 4);
    }
    // The starting score stops at the largest int instead of wrapping round to a negative number.
    EXPECT_EQ(WalkToLevel(p, INT_MAX).startScore, INT_MAX);
    EXPECT_EQ(WalkToLevel(p, 0).row, 0);
}

TEST(LevelParams, ReachableLevelsRunFromOneToTheFinalLevel) {
    const LevelParams p = SixColours();
    EXPECT_FALSE(p.IsReachableLevel(INT_MIN));
    EXPECT_FALSE(p.IsReachableLevel(0));
    EXPECT_TRUE(p.IsReachableLevel(1));
    EXPECT_TRUE(p.IsReachableLevel(15));
    EXPECT_FALSE(p.IsReachableLevel(16));
    EXPECT_FALSE(p.IsReachableLevel(INT_MAX));
    LevelParams noFinal = SixColours();
    noFinal.width = 7;
    // Without a final level nothing is reachable, not even level 1.
    EXPECT_FALSE(noFinal.IsReachableLevel(1));
}

TEST(LevelParams, TheWalkEndsWithItsLastRow) {
    LevelParams p = SixColours();
    p.width = 7;
    EXPECT_FALSE(p.IsLevelInWalk(0));
    EXPECT_TRUE(p.IsLevelInWalk(1));
    // The length of the walk follows from the colours alone: six colours give 21 levels, even at
    // this width, where no level is final.
    EXPECT_TRUE(p.IsLevelInWalk(21));
    EXPECT_FALSE(p.IsLevelInWalk(22));
    EXPECT_FALSE(p.IsLevelInWalk(INT_MIN));
}

TEST(LevelParams, PlayableOnEveryReachableLevel) {
    struct Case {
        const char* what;
        void (*change)(LevelParams&);
        bool playable;
    };
    // The conditions must hold up to the final level and not just on the first. SixColours ends in
    // its third row with 6 - 2 = 4 colours and 9 - 2 = 7 rows; a height of 2 would have no rows
    // left there, and a width of 12 would reach its fifth row with only two colours.
    const Case cases[] = {
        {"as configured", [](LevelParams&) {}, true},
        {"no cell width", [](LevelParams& p) { p.gridWidth = 0; }, false},
        {"negative cell height", [](LevelParams& p) { p.gridHeight = -46; }, false},
        {"no rows", [](LevelParams& p) { p.height = 0; }, false},
        {"rows run out before the final level", [](LevelParams& p) { p.height = 2; }, false},
        {"two colours", [](LevelParams& p) { p.colors = 2; }, false},
        {"three colours, eight wide",
         [](LevelParams& p) {
             // At eight wide the first row is also the last, so all three colours remain. At a
             // width of 10 only one would be left.
             p.colors = 3;
             p.width = 8;
         },
         true},
        {"nine colours",
         [](LevelParams& p) {
             p.colors = 9;
             p.width = 8;
         },
         true},
        {"ten colours",
         [](LevelParams& p) {
             p.colors = 10;
             p.width = 8;
         },
         false},
        {"runs of one", [](LevelParams& p) { p.lineLen = 1; }, false},
        {"runs of two", [](LevelParams& p) { p.lineLen = 2; }, true},
        {"never eight wide", [](LevelParams& p) { p.width = 7; }, false},
        {"final level with two colours", [](LevelParams& p) { p.width = 12; }, false},
        {"joker certain on level 3",
         [](LevelParams& p) {
             // With three steps, level 3 adds dBonusRisk twice: 99 + 2 * 0.5 = 100 percent, which
             // is refused. Starting from 98 the same level reaches 99 and passes.
             p.bonusRisk = 99;
             p.dBonusRisk = 0.5;
         },
         false},
        {"joker almost certain",
         [](LevelParams& p) {
             p.bonusRisk = 98;
             p.dBonusRisk = 0.5;
         },
         true},
    };
    for (const Case& c : cases) {
        LevelParams p = SixColours();
        c.change(p);
        EXPECT_EQ(p.IsPlayable(), c.playable) << c.what;
    }
}

TEST(LevelParams, KindCheckReadsTheStore) {
    OConfig config;
    // Prompts, scores and joker chances are left out and read as 0, which does not stop a kind
    // from being playable. The novice kind has no keys at all, so its sizes are 0 and it is
    // refused.
    config.LoadFromText("honeycomb_master = { width=8 height=7 gridwidth=40 gridheight=46 "
                        "linelen=3 colors=5 }\n");
    EXPECT_TRUE(IsKindPlayable(config, "honeycomb_master"));
    EXPECT_FALSE(IsKindPlayable(config, "honeycomb_novice"));
}

} // namespace

// The high scores of one mode: which score earns a place in its top ten, the
// score line a new record is made from, and the fillers that pad its list.

#include "game/ModeScores.h"

#include "store/TScoresTable.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The mode of the tests: kind 1 at difficulty 1.
const std::string kCode = "101";
// The code of kind 0 at difficulty 0. Records under it must never influence the results for kCode.
const std::string kOtherCode = "0";

// Adds count records named P0, P1 and so on, with scores falling by step: count 3, best 110 and
// step 10 give 110, 100 and 90. A step of 0 makes them all equal, and a count of 0 leaves the
// table as it is. The fields of a line are date, name, code and score, separated by tabs.
void AddRecords(TScoresTable& table, const std::string& code, int count, int best, int step) {
    for (int i = 0; i < count; ++i)
        table.AddFromLine("1-1-126\tP" + std::to_string(i) + '\t' + code + '\t' +
                          std::to_string(best - i * step));
}

// The limit of 1000 is far above what any test adds, so the list is not cut and its size is the
// true count.
int CountOf(const TScoresTable& table, const std::string& code) {
    return static_cast<int>(BestOfMode(table, code, 1000).size());
}

// A tie with the tenth best earns a place because the newest record stands first among equals:
// with 110 down to 20 in the table, a new 20 becomes tenth and the old one eleventh. A 19 would
// itself be eleventh. A score of 0 earns nothing even when places are free.
TEST(ModeScores, AScoreEarnsAPlaceOnlyWhenItWillStandInItsModesTopTen) {
    struct Case {
        const char* name;
        int modeRecords;  // scores 110, 100, … of the mode
        int otherRecords; // scores 5000 each, of another mode
        int score;
        bool earns;
    };
    // With eleven records the tenth best is 20 and the eleventh 10.
    const Case cases[] = {
        {"a score of 0, whatever the table holds", 0, 0, 0, false},
        {"a score of 0 with room in the mode", 3, 0, 0, false},
        {"an empty table: a positive score", 0, 0, 1, true},
        {"equal to the tenth best", 11, 0, 20, true},
        {"one below the tenth best", 11, 0, 19, false},
        {"equal to the eleventh best: it would be eleventh", 11, 0, 10, false},
        {"one below the eleventh best", 11, 0, 9, false},
        {"ten records: equal to the tenth", 10, 0, 20, true},
        {"ten records: below the tenth, it would be eleventh", 10, 0, 19, false},
        {"fewer than ten records: any positive score", 9, 0, 1, true},
        {"other modes' higher records are not counted", 3, 30, 1, true},
        {"other modes' records do not fill the mode's ten places", 0, 30, 1, true},
        {"other modes do not lower the mode's tenth", 11, 30, 19, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new table for each case, so records do not pile up from one case to the next.
        TScoresTable table;
        AddRecords(table, kCode, c.modeRecords, 110, 10);
        // Equal scores of 5000, higher than any in the tested mode; if the modes were mixed, they
        // would push every tried score out of the top ten.
        AddRecords(table, kOtherCode, c.otherRecords, 5000, 0);
        EXPECT_EQ(EarnsPlace(table, kCode, c.score), c.earns);
    }
}

TEST(ModeScores, TheBestOfAModeComeHighestFirstAndAmongEqualsTheNewestFirst) {
    TScoresTable table;
    // Lines added later count as newer, so Old and New, both at 50, differ only in the order they
    // are added here.
    table.AddFromLine("d\tOld\t101\t50");
    table.AddFromLine("d\tTop\t101\t70");
    // With 60 this would come second if the other mode were not filtered out.
    table.AddFromLine("d\tElse\t0\t60");
    table.AddFromLine("d\tNew\t101\t50");
    const std::vector<RankedRecord> best = BestOfMode(table, kCode, 10);
    ASSERT_EQ(best.size(), 3u);
    EXPECT_EQ(best[0].record->name, "Top");
    EXPECT_EQ(best[1].record->name, "New");
    EXPECT_EQ(best[2].record->name, "Old");
    // The limit cuts the list after sorting, leaving Top and New.
    EXPECT_EQ(BestOfMode(table, kCode, 2).size(), 2u);
}

TEST(ModeScores, TheScoreLineHoldsDateNameCodeAndScore) {
    std::tm december16{};
    december16.tm_mday = 16;
    // std::tm counts months from 0, so 11 is written as 12 and the 2 of the March date as 3. Years
    // count from 1900 and go out unchanged, as 126 and 99.
    december16.tm_mon = 11;
    december16.tm_year = 126;
    std::tm march1{};
    march1.tm_mday = 1;
    march1.tm_mon = 2;
    march1.tm_year = 99;
    struct Case {
        const char* name;
        // Only a reference, so both dates must outlive the table of cases.
        const std::tm& date;
        std::string typed;
        int score;
        std::string line;
    };
    // The score is padded on the left to 7 characters, then cut to 8: 1520 gets three blanks,
    // 12345678 fits as it is, and the nine digits of 500000001 lose their last one. Tabs and line
    // ends in the name become blanks, since they would otherwise split the record.
    const Case cases[] = {
        {"the example", december16, "Player", 1520, "16-12-126\tPlayer\t101\t   1520"},
        {"no padding in the date", march1, "Ada", 7, "1-3-99\tAda\t101\t      7"},
        {"an empty entry", december16, "", 5, "16-12-126\tAnonymous\t101\t      5"},
        {"a name cut to 25 characters", december16, "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", 5,
         "16-12-126\tABCDEFGHIJKLMNOPQRSTUVWXY\t101\t      5"},
        {"TAB, CR and LF as blanks", december16, "a\tb\rc\nd", 5,
         "16-12-126\ta b c d\t101\t      5"},
        {"a score wider than 7 keeps its first 8 characters", december16, "Big", 500000001,
         "16-12-126\tBig\t101\t50000000"},
        {"exactly 8 digits", december16, "Big", 12345678, "16-12-126\tBig\t101\t12345678"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScoreLine(c.date, c.typed, kCode, c.score), c.line);
    }
}

TEST(ModeScores, TheNameOfAScoreLineAndTheNamesThatShowNothing) {
    EXPECT_EQ(ScoreLineName(""), "Anonymous");
    // Only an empty entry is replaced by Anonymous; blanks and markup are kept as typed.
    EXPECT_EQ(ScoreLineName("   "), "   ");
    EXPECT_EQ(ScoreLineName("<b>x"), "<b>x");
    EXPECT_EQ(ScoreLineName(std::string(30, 'n')), std::string(25, 'n'));
    EXPECT_TRUE(IsBlankName(""));
    EXPECT_TRUE(IsBlankName("   "));
    EXPECT_FALSE(IsBlankName(" a "));
    // Only spaces count as blank here, so a tab makes the name non-blank.
    EXPECT_FALSE(IsBlankName("\t"));
}

TEST(ModeScores, CodesAndModeNumbersOfEveryKindAndDifficulty) {
    for (int kind = 0; kind < 4; ++kind) {
        for (int level = 0; level < 3; ++level) {
            // The code is kind * 100 + level without leading zeros: kind 0 gives 0, 1 and 2, and
            // kind 2 at level 1 gives 201.
            EXPECT_EQ(ScoreCode(kind, level), std::to_string(kind * 100 + level));
            // Numbers the twelve modes from 1 without gaps, three to a kind: kind 1 at level 1 is
            // 1 + 3 + 1 = 5, and the last mode is 1 + 9 + 2 = 12.
            EXPECT_EQ(ModeNumber(kind, level), 1 + kind * 3 + level);
        }
    }
    EXPECT_EQ(ModeNumber(1, 1), 5);
    EXPECT_EQ(ModeNumber(3, 2), 12);
}

// Padding fills up to eleven and never removes: 3 records get 8 fillers, 10 get one, and 15 stay
// 15.
TEST(ModeScores, FillersPadAModeToElevenRecordsAndNoFurther) {
    struct Case {
        const char* name;
        int records;
        int fillersAdded;
    };
    const Case cases[] = {{"an empty mode", 0, 11},
                          {"a few scores", 3, 8},
                          {"ten scores", 10, 1},
                          {"eleven scores", 11, 0},
                          {"more than eleven", 15, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TScoresTable table;
        AddRecords(table, kCode, c.records, 500, 10);
        // Four records of another mode, which must neither count towards the eleven nor be padded
        // themselves.
        AddRecords(table, kOtherCode, 4, 900, 10);
        PadMode(table, kCode, kShownFillerDate);
        EXPECT_EQ(CountOf(table, kCode), c.records + c.fillersAdded);
        EXPECT_EQ(CountOf(table, kOtherCode), 4);
        // A second showing adds nothing.
        PadMode(table, kCode, kShownFillerDate);
        EXPECT_EQ(CountOf(table, kCode), c.records + c.fillersAdded);
    }
}

TEST(ModeScores, FillersAreNobodyWithScoreZeroUnderTheirDate) {
    TScoresTable table;
    PadMode(table, kCode, kClearedFillerDate);
    // The mode was empty before, so everything returned is a filler, and the limit of 20 leaves
    // room for all eleven.
    for (const RankedRecord& filler : BestOfMode(table, kCode, 20)) {
        EXPECT_EQ(filler.score, 0);
        EXPECT_EQ(filler.record->date, "USD");
        EXPECT_EQ(filler.record->name, "NOBODY");
        EXPECT_EQ(filler.record->code, kCode);
    }
}

// Repeats what happens over several showings: pad, save to text, load again. Fillers that came
// back from the text must be counted by the next padding; otherwise each round would add more of
// them.
TEST(ModeScores, FillersDoNotGrowThroughTheFile) {
    for (const int scores : {0, 2}) {
        SCOPED_TRACE(std::to_string(scores) + " scores");
        TScoresTable table;
        AddRecords(table, kCode, scores, 300, 10);
        for (int showing = 0; showing < 5; ++showing) {
            PadMode(table, kCode, kShownFillerDate);
            EXPECT_EQ(CountOf(table, kCode), kPaddedRecords);
            std::string text;
            table.SaveToText(text);
            // Emptied first, so the count after loading comes from the text alone.
            table.Clear();
            table.LoadFromText(text);
            EXPECT_LE(CountOf(table, kCode), kPaddedRecords);
        }
        // Real scores stay ahead of the fillers: 300 leads when 300 and 290 were added, and a
        // filler's 0 when there were none.
        EXPECT_EQ(BestOfMode(table, kCode, 1).front().score, scores > 0 ? 300 : 0);
    }
}

} // namespace

/*
 * Checks how a score table parses text, holds records and writes them back. The tests feed it
 * lines of date, name, code and score, parted by tabs, then compare the records, flattened by
 * Rows, or the text from SaveToText, with the expected text built by Line. Records run from the
 * lowest score up while the text starts with the highest, so the two views have opposite orders.
 * The limit of ten per name and code acts on saving alone, so some tests reload the saved text to
 * see what survived.
 */
#include "store/TScoresTable.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Row = std::tuple<int, std::string, std::string, std::string>; // score, date, name, code

// The records from the lowest score up, as the table orders them.
std::vector<Row> Rows(const TScoresTable& table) {
    std::vector<Row> rows;
    for (const auto& [score, record] : table.records)
        rows.emplace_back(score, record.date, record.name, record.code);
    return rows;
}

std::string Saved(TScoresTable& table) {
    std::string out;
    table.SaveToText(out);
    return out;
}

// The date is fixed and each line ends with its own line feed, so joined calls make a whole text
// that can be loaded or compared as it stands.
std::string Line(const std::string& name, const std::string& code, int score) {
    return "d\t" + name + "\t" + code + "\t" + std::to_string(score) + "\n";
}

} // namespace

TEST(TScoresTableLoad, ReadsLinesWithExactlyThreeTabs) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Row> rows;
    };
    // Tabs decide what is a record: "a\tb\t5" has two and "a\tb\tc\td\t5" has four, so both
    // vanish, while three tabs with nothing around them still give a record with score 0. The last
    // case has a fourth tab too, but at the very end of the text, and 5 is still read. Expected
    // rows go by score, so -17 comes first though its line is last.
    const Case cases[] = {
        {"empty text", "", {}},
        {"last line without line feed", "1.1\tAnn\t0\t42", {{42, "1.1", "Ann", "0"}}},
        {"single-digit score at the very end", "1.1\tAnn\t0\t4", {{4, "1.1", "Ann", "0"}}},
        {"two tabs dropped, next line intact", "a\tb\t5\nd\tBob\t1\t7\n", {{7, "d", "Bob", "1"}}},
        {"four tabs dropped, next line intact",
         "a\tb\tc\td\t5\nd\tBob\t1\t7\n",
         {{7, "d", "Bob", "1"}}},
        {"carriage returns ignored",
         "d\tA\r\tn\t1\r\n\rd\tB\t2\t3\r\n",
         {{1, "d", "A", "n"}, {3, "d", "B", "2"}}},
        {"score read like atol",
         "d\ta\t0\t42xyz\nd\tb\t0\txyz\nd\tc\t0\t-17\n",
         {{-17, "d", "c", "0"}, {0, "d", "b", "0"}, {42, "d", "a", "0"}}},
        {"score saturates",
         "d\ta\t0\t99999999999\nd\tb\t0\t-99999999999\n",
         {{INT_MIN, "d", "b", "0"}, {INT_MAX, "d", "a", "0"}}},
        {"empty fields", "\t\t\t\n", {{0, "", "", ""}}},
        {"blank lines", "\n\nd\tn\t0\t1\n\n", {{1, "d", "n", "0"}}},
        {"final tab belongs to the score", "d\tn\t0\t5\t", {{5, "d", "n", "0"}}},
    };
    for (const Case& c : cases) {
        TScoresTable table;
        table.LoadFromText(c.text);
        EXPECT_EQ(Rows(table), c.rows) << c.name;
    }
}

TEST(TScoresTableLoad, AddsToWhatTheTableHolds) {
    TScoresTable table;
    const std::string text = Line("Ann", "0", 5) + Line("Bob", "0", 9);
    table.LoadFromText(text);
    // Loading neither clears the table nor merges equal records, so 2 + 2 lines give 4. A caller
    // that wants only the new text must call Clear first.
    table.LoadFromText(text);
    EXPECT_EQ(table.records.size(), 4u);
    table.Clear();
    EXPECT_TRUE(table.records.empty());
}

TEST(TScoresTableSave, WritesHighestFirstWithSignedScores) {
    TScoresTable table;
    // The input is in neither order, so 70, 5, -3 in the output can only come from comparing
    // signed scores.
    table.LoadFromText(Line("Ann", "0", 5) + Line("Bob", "100", -3) + Line("Cy", "202", 70));
    EXPECT_EQ(Saved(table), Line("Cy", "202", 70) + Line("Ann", "0", 5) + Line("Bob", "100", -3));
}

TEST(TScoresTableSave, KeepsTenPerNameAndCode) {
    TScoresTable table;
    for (int score = 1; score <= 12; ++score)
        table.AddFromLine("d\tAnn\t0\t" + std::to_string(score));
    // These two zeros score below all twelve records above. They would be dropped if the limit
    // counted the name alone, the code alone or the whole table; as each has its own pair of name
    // and code, both stay.
    table.AddFromLine("d\tAnn\t1\t0");
    table.AddFromLine("d\tBob\t0\t0");
    std::string expected;
    // Of the scores 1 to 12 the ten highest are written, 12 down to 3, so 2 and 1 are left out.
    for (int score = 12; score >= 3; --score)
        expected += Line("Ann", "0", score);
    expected += Line("Bob", "0", 0) + Line("Ann", "1", 0);
    EXPECT_EQ(Saved(table), expected);
    EXPECT_EQ(table.records.size(), 14u) << "memory keeps every record";
    EXPECT_EQ(Saved(table), expected) << "the counters start afresh";
}

TEST(TScoresTableSave, CountKeyIsNamePlusCodeWithoutSeparator) {
    TScoresTable table;
    // "Bob10" with "0" and "Bob" with "100" both join to "Bob100", so the twelve records share one
    // allowance of ten. From the top that takes 16 to 11, then 6, 5, 4 and 3, which makes 3 the
    // lowest score reloaded.
    for (int score = 1; score <= 6; ++score) {
        table.AddFromLine("d\tBob10\t0\t" + std::to_string(10 + score));
        table.AddFromLine("d\tBob\t100\t" + std::to_string(score));
    }
    TScoresTable reloaded;
    reloaded.LoadFromText(Saved(table));
    EXPECT_EQ(reloaded.records.size(), 10u);
    EXPECT_EQ(reloaded.records.begin()->first, 3);
}

TEST(TScoresTableSave, TwiceLoadedTextIsTrimmedAgain) {
    TScoresTable table;
    std::string text;
    for (int score = 1; score <= 10; ++score)
        text += Line("Ann", "0", score);
    table.LoadFromText(text);
    // The table now holds each score twice. The ten highest are 10, 10, 9, 9, 8, 8, 7, 7, 6, 6, so
    // the lowest score left is 6.
    table.LoadFromText(text);
    TScoresTable reloaded;
    reloaded.LoadFromText(Saved(table));
    EXPECT_EQ(reloaded.records.size(), 10u);
    EXPECT_EQ(reloaded.records.begin()->first, 6);
}

TEST(TScoresTableSave, EqualScoresComeOutLastAddedFirstAndSwapOnEachReload) {
    TScoresTable table;
    table.AddFromLine("d\tAnn\t0\t50");
    table.AddFromLine("d\tBob\t0\t50");
    const std::string first = Saved(table);
    EXPECT_EQ(first, Line("Bob", "0", 50) + Line("Ann", "0", 50));

    TScoresTable second;
    // The saved text names Bob first, so reading it adds Ann last, and the last added of equal
    // scores is written first.
    second.LoadFromText(first);
    EXPECT_EQ(Saved(second), Line("Ann", "0", 50) + Line("Bob", "0", 50));
}

TEST(TScoresTableSave, FieldBreaksAreWrittenAsBlanksSoLinesReadBack) {
    TScoresTable table;
    // A tab inside a name would split it when parsed, so this record goes straight into the
    // container.
    table.records.emplace(7, TScoresTableRec{"1.1\n", "A\tB\r\nC", "0"});
    table.AddFromLine("d\tBob\t0\t3");
    const std::string text = Saved(table);
    // Each break character becomes one blank, so "\r\n" leaves two. The line keeps its three tabs
    // and reads back as one record.
    EXPECT_EQ(text, "1.1 \tA B  C\t0\t7\n" + Line("Bob", "0", 3));
    TScoresTable reloaded;
    reloaded.LoadFromText(text);
    EXPECT_EQ(reloaded.records.size(), 2u);
}

TEST(TScoresTableSave, DistinctScoresRoundTripExactly) {
    TScoresTable table;
    const std::string text = Line("Ann", "302", 900) + Line("Bob", "0", 10) + Line("Ann", "0", -5);
    table.LoadFromText(text);
    EXPECT_EQ(Saved(table), text);
}

TEST(TScoresTableAddFromLine, FillsFieldsUpToItsTabs) {
    struct Case {
        std::string line;
        Row row;
    };
    // Without a tab the whole line is the score, and with one tab the date comes first. With four
    // tabs "extra" is lost and the score is the 7 after the last one. Unlike LoadFromText, a
    // carriage return inside a field is kept, as in "n\r".
    const Case cases[] = {
        {"12abc", {12, "", "", ""}},
        {"", {0, "", "", ""}},
        {"date\t-9", {-9, "date", "", ""}},
        {"d\tn\tc\t5\r\n", {5, "d", "n", "c"}},
        {"d\tn\tc\textra\t7", {7, "d", "n", "c"}},
        {"d\tn\r\tc\t8", {8, "d", "n\r", "c"}},
    };
    for (const Case& c : cases) {
        TScoresTable table;
        table.AddFromLine(c.line);
        EXPECT_EQ(Rows(table), std::vector<Row>{c.row}) << testing::PrintToString(c.line);
    }
}

TEST(TScoresTableRemoveCode, RemovesThatCodeOnly) {
    TScoresTable table;
    // The codes 1, 10 and 1000 overlap with 100, so a match on part of a code would show. Both
    // records with exactly 100 go, those with scores 1 and 4.
    table.LoadFromText(Line("A", "100", 1) + Line("B", "0", 2) + Line("C", "1000", 3) +
                       Line("D", "100", 4) + Line("E", "1", 5) + Line("F", "10", 6));
    table.RemoveCode("100");
    EXPECT_EQ(Saved(table),
              Line("F", "10", 6) + Line("E", "1", 5) + Line("C", "1000", 3) + Line("B", "0", 2));
}

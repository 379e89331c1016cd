/*
 * Checks the text form of OConfig from both sides: which texts the reader accepts and what it
 * stores, what the writer produces, and that the two agree. A table of texts drives the reader
 * tests, and literal strings pin down the writer's layout. A seeded generator then builds random
 * stores that are saved, loaded and saved again. Comparisons go through the public values map,
 * where a value is kept in its raw text form, quotes and brackets included.
 */
#include "store/OConfig.h"

#include <cctype>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>

namespace {

using Values = std::map<std::string, std::string>;

// One row of the reader's table. Small differences in a text matter: "a = { b=1 }" gives 1 because
// the brace is the last character, while the same text with a line feed after it gives 0. A
// closing brace takes one name off the path, so after "a.b = { c=1 }" the key d is stored as
// "a.d".
struct ParseCase {
    const char* name;
    std::string text;
    // 0 when the text was accepted, 1 on an error. A result of 0 does not mean the whole text was
    // read: "a=1 =2 b=3" gives 0 but stores only a.
    int result;
    Values values;
};

// The reader's acceptance rules: every row is a text, the parse result and
// exactly the values stored (those before an error included).
const ParseCase kParseCases[] = {
    {"empty text", "", 0, {}},
    {"value without line feed", "a=5", 0, {{"a", "5"}}},
    {"section", "a = { b=1 }\n", 0, {{"a.b", "1"}}},
    {"final brace is an error", "a = { b=1 }", 1, {{"a.b", "1"}}},
    {"unclosed section is accepted", "a = { b=1", 0, {{"a.b", "1"}}},
    {"top-level brace", "}\n", 1, {}},
    {"top-level brace after values", "a=1\n}\nb=2\n", 1, {{"a", "1"}}},
    {"stray equals ends the text", "a=1 =2 b=3", 0, {{"a", "1"}}},
    {"list with comment", "x = { [1 2] // note\n[3] }\n", 0, {{"x", "{[1 2][3]}"}}},
    {"list keeps brace and comment inside brackets",
     "x = {[a}//b] c [d]}\n",
     0,
     {{"x", "{[a}//b][d]}"}}},
    {"unclosed list", "x = {[1]", 1, {}},
    {"list closed by final character", "x = {[1]}", 1, {}},
    {"comment after value", "a=1 // c", 0, {{"a", "1"}}},
    {"comment after equals", "a= // c", 1, {}},
    {"comment after key", "a // c", 1, {}},
    {"comment lines", "// head\na=1\n// b=2\nc=3 // tail\n", 0, {{"a", "1"}, {"c", "3"}}},
    {"escaped backslash ends quote", "a=\"x\\\\\" b=2\n", 0, {{"a", "\"x\\\\\""}, {"b", "2"}}},
    {"escaped quote continues", "a=\"x\\\" y\" b=2\n", 0, {{"a", "\"x\\\" y\""}, {"b", "2"}}},
    {"three backslashes escape the quote",
     "a=\"\\\\\\\" \" b=2\n",
     0,
     {{"a", "\"\\\\\\\" \""}, {"b", "2"}}},
    {"quoted blanks and braces", "a=\"x } y\"\n", 0, {{"a", "\"x } y\""}}},
    {"unclosed quote at end", "a=\"abc", 0, {{"a", "\"abc\""}}},
    {"bracket value", "a=[1 2 ] b=[]\n", 0, {{"a", "[1 2 ]"}, {"b", "[]"}}},
    {"unclosed bracket at end", "a=[1 2", 0, {{"a", "[1 2]"}}},
    {"bare value stops at brace", "s = { b=1} c=2\n", 0, {{"s.b", "1"}, {"c", "2"}}},
    {"bare value keeps quotes and comment marks", "a=x\"y//z ", 0, {{"a", "x\"y//z"}}},
    {"empty value before brace", "s = { a=}\n", 0, {{"s.a", ""}}},
    {"empty value at blank last character", "a=\n", 0, {{"a", ""}}},
    {"key at end of text", "a=1\nb", 1, {{"a", "1"}}},
    {"key without equals", "a b=1\n", 1, {}},
    {"equals at end of text", "a=", 1, {}},
    {"brace opening at end of text", "a={", 1, {}},
    {"empty section", "a = {\n}\nb=1\n", 0, {{"b", "1"}}},
    {"nested sections closed by two braces",
     "a = { b = { c=1 }}\nd=2\n",
     0,
     {{"a.b.c", "1"}, {"d", "2"}}},
    {"dotted section key closes one name",
     "a.b = { c=1 }\nd=2\n",
     0,
     {{"a.b.c", "1"}, {"a.d", "2"}}},
    {"dotted keys at top level", "Game.Options.Sound=1\n", 0, {{"Game.Options.Sound", "1"}}},
    {"brace inside a name", "a}b=1\n", 0, {{"a}b", "1"}}},
    {"later value replaces earlier", "a=1\na=2\n", 0, {{"a", "2"}}},
    {"carriage returns are blanks", "a=1\r\nb=2\r\n", 0, {{"a", "1"}, {"b", "2"}}},
    {"equals inside value", "a==5\n", 0, {{"a", "=5"}}},
    {"path of a lone dot", ". = {\n}\n}\nx=1\n", 0, {{"x", "1"}}},
    {"path closed past its start", ".x = {\n}\n}\ny=2\n", 0, {{"y", "2"}}},
    {"blank last character after values", "a=1\n\n", 0, {{"a", "1"}}},
};

// GoogleTest finds this overload through the argument's type and uses it to show a failing row's
// text with its control characters escaped.
void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << testing::PrintToString(c.text);
}

class ConfigTextReader : public testing::TestWithParam<ParseCase> {};

TEST_P(ConfigTextReader, StoresExactlyTheValuesBeforeTheEnd) {
    const ParseCase& c = GetParam();
    OConfig store;
    // The key is in no row's expected values, so the comparison below also proves that loading
    // drops what the store held before.
    store.SetInt("stale", 1);
    EXPECT_EQ(store.LoadFromString(c.text), c.result);
    EXPECT_EQ(store.failed, c.result == 1);
    EXPECT_EQ(store.values, c.values);

    // The same rows go through the C string entry, which must agree with the other one; this works
    // because no text in the table contains a NUL.
    OConfig fromText;
    EXPECT_EQ(fromText.LoadFromText(c.text.c_str()), c.result);
    EXPECT_EQ(fromText.values, c.values);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfigTextReader, testing::ValuesIn(kParseCases),
                         [](const testing::TestParamInfo<ParseCase>& testCase) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so "value
                             // without line feed" becomes "value_without_line_feed". Row names
                             // must still differ after this replacement, since GoogleTest rejects
                             // duplicates. The cast is needed because isalnum is undefined for
                             // negative char values.
                             for (char c : std::string(testCase.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(ConfigTextReaderNul, LoadFromTextStopsAtNulWhereLoadFromStringReadsABlank) {
    // The explicit length keeps the NUL and what follows it; built from the literal alone, the
    // string would end after "a=1".
    const std::string text("a=1\0b=2\n", 8);
    OConfig store;
    EXPECT_EQ(store.LoadFromString(text), 0);
    EXPECT_EQ(store.values, (Values{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(store.LoadFromText(text.c_str()), 0);
    EXPECT_EQ(store.values, (Values{{"a", "1"}}));
}

TEST(ConfigTextWriter, NestsSectionsInKeyOrder) {
    OConfig store;
    store.SetInt("b", 1);
    store.SetInt("a.x", 2);
    store.SetInt("a.y.z", 3);
    // The order comes from the sorted map, not from the calls: b was set first but is written
    // last. Each section level adds one tab.
    EXPECT_EQ(store.SaveToText(), "a = {\n\tx=2\n\ty = {\n\t\tz=3\n\t}\n}\nb=1\n");
}

TEST(ConfigTextWriter, WritesThePlayerDataLayout) {
    OConfig store;
    store.SetInt("Game.Options.Sound", 1);
    store.SetString("Game.Scores.Table", "d\tn\t0\t5\n");
    store.SetString("savedgame", "gamelevel=2\n");
    // Numbers are written bare and strings in quotes, with tabs and line feeds escaped so that a
    // value stays on one line.
    EXPECT_EQ(store.SaveToText(),
              "Game = {\n\tOptions = {\n\t\tSound=1\n\t}\n\tScores = {\n"
              "\t\tTable=\"d\\tn\\t0\\t5\\n\"\n\t}\n}\nsavedgame=\"gamelevel=2\\n\"\n");
}

TEST(ConfigTextWriter, EmptyStoreWritesNothingAndClearsTheFlag) {
    OConfig store;
    // Looks up a key that is not there before saving, so the flag is checked after a lookup that
    // had nothing to find.
    store.GetInt("missing", 0);
    EXPECT_EQ(store.SaveToText(), "");
    EXPECT_FALSE(store.failed);
}

TEST(ConfigTextWriter, KeyAndPrefixOfOtherKeysCoexist) {
    OConfig store;
    store.SetInt("a.b", 1);
    store.SetInt("a.b.c", 2);
    const std::string text = store.SaveToText();
    // The name b appears twice, as a value and as a section. The value comes first because "a.b"
    // sorts before "a.b.c", and the reader keeps the two apart by their full keys.
    EXPECT_EQ(text, "a = {\n\tb=1\n\tb = {\n\t\tc=2\n\t}\n}\n");
    OConfig back;
    EXPECT_EQ(back.LoadFromString(text), 0);
    EXPECT_EQ(back.values, store.values);
}

// The reader stores "a." from "a. = 5", but no text reads back to an empty
// name: written out, its line would end the parse and lose every value after it.
TEST(ConfigTextWriter, SkipsKeysWithAnEmptyNameSoTheRestReadsBack) {
    OConfig store;
    ASSERT_EQ(store.LoadFromString("a. = 5\nb=6\n"), 0);
    ASSERT_EQ(store.values, (Values{{"a.", "5"}, {"b", "6"}}));
    // Together with "a." from the text, these put the empty name in each possible place: the whole
    // key, the start and the middle.
    store.SetInt("", 1);
    store.SetInt(".lead", 2);
    store.SetInt("mid..dle", 3);
    store.SetInt("c.d", 7);

    OConfig back;
    EXPECT_EQ(back.LoadFromString(store.SaveToText()), 0);
    EXPECT_EQ(back.values, (Values{{"b", "6"}, {"c.d", "7"}}));
}

// A saved game is a whole store kept as one string value of another store.
TEST(ConfigTextWriter, StoreNestedInAStringValueSurvivesTwoRoundTrips) {
    OConfig game;
    const int cells[] = {1, 2, 3, 4, 0, 5};
    game.SetIntArray("gamesave.lastturnballs", cells, 6, ' ');
    game.SetInt("gamesave.tc", 12);
    // The length of 7 keeps the NUL inside the string. Quote, backslash, line feed and brace all
    // mean something to the reader, and the outer store has to escape them a second time.
    game.SetString("name", std::string("q\"\\\0\n\t}", 7));

    OConfig outer;
    outer.SetString("savedgame", game.SaveToText());
    OConfig outerBack;
    ASSERT_EQ(outerBack.LoadFromString(outer.SaveToText()), 0);
    OConfig gameBack;
    EXPECT_EQ(gameBack.LoadFromString(outerBack.GetString("savedgame", "")), 0);
    EXPECT_EQ(gameBack.values, game.values);
}

// Random stores of the kinds the game makes: keys of letters, digits, "_"
// and "." (an empty name now and then), values from every setter, bare
// values and lists as the reader stores them.
class StoreGenerator {
public:
    explicit StoreGenerator(std::uint32_t seed) : random_(seed) {}

    // Makes 0 to 29 draws. A key drawn twice replaces its earlier value, so the store can end up
    // with fewer entries than draws.
    OConfig Next() {
        OConfig store;
        const int keys = Below(30);
        for (int i = 0; i < keys; ++i)
            AddValue(store, Key());
        return store;
    }

private:
    // Gives 0 to n - 1; n must be above zero, because it is the divisor.
    int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }

    char Pick(const std::string& alphabet) {
        return alphabet[Below(static_cast<int>(alphabet.size()))];
    }

    // Builds one to four names joined by dots. One name in twelve on average is empty, which
    // yields keys such as "", "a." or "b..x" that the writer has to skip.
    std::string Key() {
        static const std::string alphabet =
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
        std::string key;
        const int names = 1 + Below(4);
        for (int n = 0; n < names; ++n) {
            if (n > 0)
                key += '.';
            // Few letters per name, so that keys share sections often.
            const int length = Below(12) == 0 ? 0 : 1 + Below(3);
            // The first name uses only three letters, so the keys of one store often meet in the
            // same top-level section.
            for (int i = 0; i < length; ++i)
                key += Pick(n == 0 ? "abc" : alphabet);
        }
        return key;
    }

    // Draws from all 256 byte values, NUL and control characters included, to exercise the
    // writer's escaping.
    std::string Bytes(int maxLength) {
        std::string bytes;
        const int length = Below(maxLength + 1);
        for (int i = 0; i < length; ++i)
            bytes += static_cast<char>(Below(256));
        return bytes;
    }

    // Draws characters from 33 to 126, so never a blank, and draws again when one is excluded. The
    // excluded set must leave at least one character of that range, or the loop would not end.
    std::string Printable(int minLength, int maxLength, const std::string& excluded) {
        std::string text;
        const int length = minLength + Below(maxLength - minLength + 1);
        while (static_cast<int>(text.size()) < length) {
            const char c = static_cast<char>(33 + Below(94));
            if (excluded.find(c) == std::string::npos)
                text += c;
        }
        return text;
    }

    void AddValue(OConfig& store, const std::string& key) {
        switch (Below(5)) {
        case 0:
            store.SetInt(key.c_str(), static_cast<int>(random_()));
            break;
        case 1: {
            int numbers[8];
            // At most 8, the size of numbers; 0 is drawn too and stores an empty array.
            const int count = Below(9);
            for (int i = 0; i < count; ++i)
                numbers[i] = static_cast<int>(random_());
            store.SetIntArray(key.c_str(), numbers, count, ' ');
            break;
        }
        case 2:
            store.SetString(key.c_str(), Bytes(24));
            break;
        case 3:
            // A bare value as the reader stores one: no blank, no "}", and
            // not opening a bracket, a quote, a section or a comment.
            store.values[key] = Printable(1, 1, "[\"{}/") + Printable(0, 10, "}");
            break;
        default: {
            // Written straight into values in the raw form the reader keeps, such as "{[1 2][3]}"
            // with nothing between the items. An item may contain a brace or "//", but not "]",
            // which would end it early.
            std::string list = "{";
            const int items = 1 + Below(3);
            for (int i = 0; i < items; ++i)
                list += "[" + Printable(0, 6, "]") + "]";
            store.values[key] = list + "}";
            break;
        }
        }
    }

    std::mt19937 random_;
};

// States on its own, without asking the writer, which keys should survive a save: those with no
// empty name at the start, at the end or between two dots. For example, ".lead" and "mid..dle" are
// left out.
Values WritableValues(const OConfig& store) {
    Values writable;
    for (const auto& [key, value] : store.values) {
        const bool emptyName = key.empty() || key.front() == '.' || key.back() == '.' ||
                               key.find("..") != std::string::npos;
        if (!emptyName)
            writable[key] = value;
    }
    return writable;
}

TEST(ConfigTextRoundTrip, WhatTheWriterWritesReadsBackToTheSameValues) {
    // The fixed seed makes a failing round come back on the next run.
    StoreGenerator generator(20261217);
    for (int round = 0; round < 500; ++round) {
        OConfig store = generator.Next();
        const std::string text = store.SaveToText();
        OConfig back;
        ASSERT_EQ(back.LoadFromString(text), 0) << text;
        ASSERT_EQ(back.values, WritableValues(store)) << text;
        // Saving the reloaded store must give the same text, so skipped keys may leave no trace
        // such as an empty section.
        ASSERT_EQ(back.SaveToText(), text);
    }
}

} // namespace

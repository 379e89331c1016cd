/*
 * Pins how OConfig turns stored value text into ints, doubles, strings and int arrays, and which
 * text its setters write. The reading tables put raw text straight into the values map through
 * StoreWith, so malformed text that a setter would not produce can be tried too. The writing tests
 * call a setter, compare the map entry and read it back. The failed flag tells whether the latest
 * getter found its key, not whether the text made sense, so it has to be checked before the next
 * getter runs.
 */
#include "store/OConfig.h"

#include <climits>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// A store holding one raw value text, as a loaded file would.
OConfig StoreWith(const std::string& valueText) {
    OConfig store;
    store.values["k"] = valueText;
    return store;
}

// The array belongs to the caller and is freed here with delete[]. Use this only for keys that
// exist: an empty list must still come back as a non-null pointer, while a missing key gives null
// and fails the expectation.
std::vector<int> IntArray(OConfig& store, const char* key, char separator = ' ') {
    int count = -1;
    std::unique_ptr<int[]> numbers(store.GetIntArray(key, &count, separator));
    EXPECT_NE(numbers, nullptr);
    return std::vector<int>(numbers.get(), numbers.get() + count);
}

// Takes ownership of the returned buffer and copies it up to the first NUL, so the getter must
// return a real string even when def is null.
std::string CString(OConfig& store, const char* key, const char* def = nullptr) {
    std::unique_ptr<char[]> text(store.GetCString(key, def));
    return std::string(text.get());
}

} // namespace

TEST(OConfigGetInt, ReadsDecimalLikeAtolAndHexOnlyAfterLowerCase0x) {
    struct Case {
        const char* valueText;
        int expected;
    };
    // Hex keeps the low 32 bits, so 0x1FFFFFFFF becomes 0xFFFFFFFF, which is -1, while decimal
    // clamps, so 2147483648 gives INT_MAX. 0X1F is read as decimal and stops at the X, hence 0.
    // Text with no leading number also gives 0, not the default 77.
    const Case cases[] = {
        {"42", 42},
        {"-7", -7},
        {"+5", 5},
        {"  13", 13},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"\"5\"", 0},
        {"[1 2]", 0},
        {"0x1F", 31},
        {"0x1f", 31},
        {"0X1F", 0},
        {"0x7fffffff", INT_MAX},
        {"0xFFFFFFFF", -1},
        {"0x80000000", INT_MIN},
        {"0x1FFFFFFFF", -1},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999999999999999", INT_MIN},
    };
    for (const Case& c : cases) {
        OConfig store = StoreWith(c.valueText);
        EXPECT_EQ(store.GetInt("k", 77), c.expected) << c.valueText;
        EXPECT_FALSE(store.failed) << c.valueText;
    }
}

TEST(OConfigGetInt, HexPrefixWithoutDigitsKeepsTheDefault) {
    OConfig store = StoreWith("0xg");
    // Unlike "abc", which reads as 0, a bare hex prefix falls back to the default; the flag stays
    // clear because the key was found.
    EXPECT_EQ(store.GetInt("k", 77), 77);
    EXPECT_FALSE(store.failed);
}

TEST(OConfigGetDouble, ReadsLikeStrtod) {
    struct Case {
        const char* valueText;
        double expected;
    };
    const Case cases[] = {
        {"0.5", 0.5}, {"-2.25x", -2.25}, {"1e3", 1000.0}, {"abc", 0.0}, {"\"1\"", 0.0}};
    for (const Case& c : cases) {
        OConfig store = StoreWith(c.valueText);
        EXPECT_DOUBLE_EQ(store.GetDouble("k", 9.0), c.expected) << c.valueText;
    }
}

TEST(OConfigGetters, MissingKeySetsTheFlagAndGivesTheDefault) {
    OConfig store;
    store.SetInt("present", 1);

    EXPECT_EQ(store.GetInt("missing", 5), 5);
    EXPECT_TRUE(store.failed);
    EXPECT_EQ(store.GetInt("present", 5), 1);
    // A getter that finds its key clears the flag left by the one before.
    EXPECT_FALSE(store.failed);

    EXPECT_DOUBLE_EQ(store.GetDouble("missing", 2.5), 2.5);
    EXPECT_TRUE(store.failed);

    EXPECT_EQ(store.GetString("missing", "def"), "def");
    EXPECT_TRUE(store.failed);

    EXPECT_EQ(CString(store, "missing", "def"), "def");
    EXPECT_TRUE(store.failed);
    EXPECT_EQ(CString(store, "missing", nullptr), "");

    // Starts at 9 so that the 0 below proves the getter wrote the count itself.
    int count = 9;
    int* numbers = store.GetIntArray("missing", &count, ' ');
    EXPECT_EQ(numbers, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(store.failed);
}

TEST(OConfigGetters, SettersAndClearLeaveTheFlagAlone) {
    OConfig store;
    // Raises the flag first, so any later call that reset it would show.
    store.GetInt("missing", 0);
    store.SetInt("a", 1);
    store.SetString("b", "x");
    store.SetIntArray("c", nullptr, 0, ' ');
    store.Clear();
    EXPECT_TRUE(store.failed);
}

TEST(OConfigGetIntArray, SplitsAtRunsOfTheSeparator) {
    struct Case {
        const char* valueText;
        char separator;
        std::vector<int> expected;
    };
    // The outer characters are dropped whatever they are, so (7 8) reads like [7 8]. Empty
    // stretches between separators give no element: [1,2,,3] has three numbers. Each piece is then
    // read as a decimal that clamps, and a piece with no digits counts as 0.
    const Case cases[] = {
        {"[23 16 18]", ' ', {23, 16, 18}},
        {"[ 5  6 ]", ' ', {5, 6}},
        {"[]", ' ', {}},
        {"]", ' ', {}},
        {"", ' ', {}},
        {"[a b]", ' ', {0, 0}},
        {"[-4 12x]", ' ', {-4, 12}},
        {"[99999999999 -99999999999]", ' ', {INT_MAX, INT_MIN}},
        {"[1,2,,3]", ',', {1, 2, 3}},
        {"(7 8)", ' ', {7, 8}},
    };
    for (const Case& c : cases) {
        OConfig store = StoreWith(c.valueText);
        EXPECT_EQ(IntArray(store, "k", c.separator), c.expected) << c.valueText;
        EXPECT_FALSE(store.failed);
    }
}

TEST(OConfigSetIntArray, WritesBracketedListAndReadsBack) {
    OConfig store;
    const int numbers[] = {3, -1, INT_MIN, INT_MAX};
    store.SetIntArray("list", numbers, 4, ' ');
    EXPECT_EQ(store.values["list"], "[3 -1 -2147483648 2147483647]");
    EXPECT_EQ(IntArray(store, "list"), std::vector<int>(numbers, numbers + 4));

    store.SetIntArray("empty", numbers, 0, ' ');
    EXPECT_EQ(store.values["empty"], "[]");
    EXPECT_EQ(IntArray(store, "empty"), std::vector<int>{});
}

TEST(OConfigStrings, EscapesRoundTripAndCStringEndsAtNul) {
    // The explicit length of 13 is needed because the text holds a NUL, at which a plain literal
    // would end.
    const std::string text("q\"t\tl\nz\0b\\r\r.", 13);
    OConfig store;
    store.SetString("s", text);
    // Quote, tab, newline, NUL and backslash are escaped, but the carriage return is stored raw.
    EXPECT_EQ(store.values["s"], std::string("\"q\\\"t\\tl\\nz\\0b\\\\r\r.\""));
    EXPECT_EQ(store.GetString("s", ""), text);
    EXPECT_EQ(CString(store, "s"), "q\"t\tl\nz");
}

TEST(OConfigStrings, UnknownEscapesAndLoneBackslashesStayBackslashes) {
    struct Case {
        const char* valueText;
        std::string expected;
    };
    // The first and last characters go without a check for quotes, so a single character such as x
    // or 5 leaves nothing. In "ab\" the last quote is dropped as the closing one, and the
    // backslash before it has nothing left to escape.
    const Case cases[] = {
        {"\"abc\\qd\"", "abc\\qd"},
        {"\"ab\\\"", "ab\\"},
        {"\"\"", ""},
        {"\"", ""},
        {"x", ""},
        {"5", ""},
        {"[a b]", "a b"},
        {"{[1][2]}", "[1][2]"},
    };
    for (const Case& c : cases) {
        OConfig store = StoreWith(c.valueText);
        EXPECT_EQ(store.GetString("k", "def"), c.expected) << c.valueText;
        EXPECT_EQ(CString(store, "k"), c.expected) << c.valueText;
        EXPECT_FALSE(store.failed);
    }
}

TEST(OConfigSetters, SettingAKeyTwiceKeepsTheSecondValue) {
    OConfig store;
    store.SetInt("a", 1);
    store.SetString("a", "x");
    store.SetInt("a", -3);
    ASSERT_EQ(store.values.size(), 1u);
    EXPECT_EQ(store.values["a"], "-3");
}

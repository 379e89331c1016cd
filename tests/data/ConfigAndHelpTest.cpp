/*
 * Decrypts the shipped configuration and help text and checks them against what the game's code
 * reads from them. The Configuration fixture loads a fresh OConfig for each of its tests, which
 * look up every key, read the LevelParams of each kind and difficulty and walk them to the final
 * level. The help test needs no fixture: it searches the decrypted text directly.
 */
#include "boards/LevelParams.h"
#include "data/DataFiles.h"
#include "store/EncryptedTextFile.h"
#include "store/OConfig.h"

#include <cstring>
#include <gtest/gtest.h>
#include <regex>
#include <string>

using namespace datatest;

namespace {

// The key length comes from strlen, so the terminating zero is not part of the key. A failed load
// is recorded, and the caller still gets a string.
std::string Load(const char* file, const char* key) {
    std::string text;
    EXPECT_TRUE(LoadEncryptedFile((GameDir() / file).string().c_str(), text, key,
                                  static_cast<int>(std::strlen(key))))
        << file;
    return text;
}

class Configuration : public ::testing::Test {
protected:
    void SetUp() override {
        // The game passes the nine letters of its key; the cipher uses eight.
        const std::string text = Load("lumavale.cfg", "Pux840Dov");
        // A fatal failure in SetUp keeps the test body from running, so no test reads a
        // configuration that did not parse.
        ASSERT_EQ(config.LoadFromText(text.c_str()), 0) << "the game stops on a syntax error";
    }
    OConfig config;
};

TEST_F(Configuration, HoldsEveryKeyOfEveryKindAndDifficulty) {
    int keys = 0;
    for (const char* kind : kKindWords) {
        for (const char* difficulty : kDifficultyWords) {
            for (const char* suffix : kLevelKeySuffixes) {
                const std::string key = std::string(kind) + difficulty + suffix;
                // The returned value is dropped; only the failed flag, read straight after the
                // call, matters.
                config.GetString(key.c_str(), "");
                EXPECT_FALSE(config.failed) << key;
                ++keys;
            }
        }
    }
    // The product of the three list lengths. An entry added to one list changes it, and an empty
    // list, with which the loops would check nothing, fails here.
    EXPECT_EQ(keys, 204);
}

// Every kind and difficulty plays through to a final level, and its board
// of level 1 lies in the play area between the kind strip and the side
// panel, above the pause pictures.
TEST_F(Configuration, EveryKindIsPlayableAndStartsInsideThePlayArea) {
    for (const char* kind : kKindWords) {
        // Matches at the start of the word only, so it holds for honeycomb and honeycombex alike.
        const bool hexagonal = std::string(kind).rfind("honeycomb", 0) == 0;
        for (const char* difficulty : kDifficultyWords) {
            const std::string prefix = std::string(kind) + difficulty;
            SCOPED_TRACE(prefix);
            EXPECT_TRUE(IsKindPlayable(config, prefix));
            const LevelParams p = LevelParams::Read(config, prefix);
            EXPECT_GT(p.FinalLevel(), 1);
            // The last column starts width - 1 steps from the left, and a piece is up to 44 pixels
            // wide. Ten columns 50 apart from x 60 end at 60 + 450 + 44 = 554.
            const int right = p.left + (p.width - 1) * p.gridWidth + 44;
            // Hexagonal boards reach half a row lower. Eight rows 48 apart from y 20 end at 20 +
            // 336 + 24 + 44 = 424.
            const int bottom =
                p.top + (p.height - 1) * p.gridHeight + (hexagonal ? p.gridHeight / 2 : 0) + 44;
            EXPECT_GE(p.left, 60);
            EXPECT_LE(right, 645);
            EXPECT_GE(p.top, 11);
            EXPECT_LE(bottom, 550);
            // The collect pieces a final level asks for leave most of the
            // board free for play.
            const LevelSetup last = WalkToLevel(p, p.FinalLevel());
            // At most a quarter of the cells: a 10x8 board allows 20.
            EXPECT_LE(last.collectionSize * 4, last.width * last.height);
            // A hexagonal board's fill re-rolls until nothing matches, which
            // needs enough colours on the six-neighbour grid.
            if (hexagonal) {
                const int ordinary = last.colors - 1;
                const bool turning = std::string(kind) == "honeycombex";
                // Turning boards need five ordinary colours, or four if a line takes at least four
                // pieces; the other hexagonal boards need four. With colors at 5 and lineLen at 3,
                // honeycomb passes and honeycombex fails.
                EXPECT_TRUE(turning ? ordinary >= 5 || (ordinary >= 4 && p.lineLen >= 4)
                                    : ordinary >= 4);
            }
        }
    }
}

TEST_F(Configuration, DifficultiesGrowHarder) {
    for (const char* kind : kKindWords) {
        SCOPED_TRACE(kind);
        const LevelParams novice = LevelParams::Read(config, std::string(kind) + "_novice");
        const LevelParams master = LevelParams::Read(config, std::string(kind) + "_master");
        // Only the two ends are compared, and strictly, so equal values fail.
        EXPECT_LT(novice.colors, master.colors);
        EXPECT_LT(novice.collectionSize, master.collectionSize);
        EXPECT_LT(novice.FinalLevel(), master.FinalLevel());
    }
}

TEST(HelpDocument, ReadsAsMarkupWithPicturesOfTheDataSet) {
    const std::string text = Load("help.dat", "BKorvTul");
    ASSERT_GT(text.size(), 2000u);
    EXPECT_EQ(text.find('\r'), std::string::npos) << "a carriage return would join words";
    EXPECT_EQ(text.find('\t'), std::string::npos);
    EXPECT_EQ(text.find('\n'), std::string::npos) << "paragraphs come from <br>";
    // The first group is a name without underscores, the second a file path:
    // <add_clip_joker_clp/set01/000.clp> gives joker and clp/set01/000.clp. The iterator below
    // refers to this object, so it must outlive the loop.
    const std::regex definition("<add_clip_([^_>]+)_([^ <>]+)>");
    int pictures = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), definition), end; it != end; ++it) {
        EXPECT_TRUE(std::filesystem::is_regular_file(GameDir() / (*it)[2].str())) << (*it)[2];
        ++pictures;
    }
    // Without a minimum, markup that the expression no longer matches would pass unchecked.
    EXPECT_GE(pictures, 5);
    for (const char* topic :
         {"joker", "Collect", "Moves", "hint", "Pause", "Options", "Top 10", "Autosave", "F1", "F2",
          "F3", "Enter", "Esc", "cascade", "counter-clockwise"})
        EXPECT_NE(text.find(topic), std::string::npos) << topic;
}

} // namespace

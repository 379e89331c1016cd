// The player-data file as the game reads and writes it, each case checked by
// reading the file back.

#include "GameScreenSupport.h"
#include "boards/CGenericGridEx.h"
#include "game/AGameWnd.h"
#include "game/BattleField.h"
#include "game/GameGlobals.h"
#include "game/ProcessObjects.h"
#include "sound/OMusic.h"
#include "sound/OSound.h"
#include "store/EncryptedTextFile.h"
#include "support/AppHarness.h"
#include "support/FileSizeLimit.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <typeinfo>

namespace gametest {
namespace {

// The tests put a player-data file in place, or none, start the game through AppHarness and then
// compare the running game, the file read back and the copy set aside with what was stored. Each
// test creates its harness before it touches a file, and reads the original bytes before the
// start, which may rewrite them. Bad values come from changing one thing in otherwise good data,
// so a failure points at that one thing. The saved game is a config text of its own, held as one
// string inside the outer config.
constexpr char kFile[] = "lumavale.dat";
constexpr char kSetAside[] = "lumavale.dat.bad";
constexpr char kKey[] = "90817263";

// Nine different values, compared in this order with both the game and the file.
const std::vector<int> kDefaultSkins = {23, 16, 18, 29, 3, 6, 13, 19, 2};

// A failed load is reported with the path but does not stop the caller, which then gets whatever
// the text holds.
std::string PlainText(const std::string& path) {
    std::string text;
    // The 8 matches the number of characters in kKey without its closing null, so the two change
    // together.
    EXPECT_TRUE(LoadEncryptedFile(path.c_str(), text, kKey, 8)) << path;
    return text;
}

// A key that gives no array comes back as an empty vector, so comparing it with an expected list
// fails instead of reading through null.
std::vector<int> IntArray(OConfig& data, const char* key) {
    int count = 0;
    // The caller owns the array, and unique_ptr<int[]> releases it with delete[] once the values
    // are copied.
    std::unique_ptr<int[]> values(data.GetIntArray(key, &count, ' '));
    return values ? std::vector<int>(values.get(), values.get() + count) : std::vector<int>{};
}

std::vector<int> Skins(const AGameWnd& game) {
    return {game.skins.begin(), game.skins.end()};
}

// The options every fallback to defaults gives, in the game and in the file.
void ExpectDefaultOptions(AppHarness& app, OConfig& file) {
    const BattleField& game = app.game();
    EXPECT_TRUE(game.sound);
    EXPECT_FALSE(game.autosave);
    EXPECT_EQ(game.level, 0);
    EXPECT_EQ(game.gameKind, 0);
    EXPECT_EQ(game.gameSpeed, 2);
    EXPECT_FALSE(game.windowMode);
    EXPECT_TRUE(g_musicEnabled);
    EXPECT_EQ(game.playerName, "");
    EXPECT_TRUE(game.scores.records.empty());
    EXPECT_EQ(Skins(game), kDefaultSkins);

    // The fallbacks are values the file must not hold, -1 for the numbers and "x" for the strings,
    // so a missing key fails here instead of passing as a default.
    EXPECT_EQ(file.GetInt("Game.Options.Sound", -1), 1);
    EXPECT_EQ(file.GetInt("Game.Options.Autosave", -1), 0);
    EXPECT_EQ(file.GetInt("Game.Options.Music", -1), 1);
    EXPECT_EQ(file.GetInt("Game.Options.Level", -1), 0);
    EXPECT_EQ(file.GetInt("Game.Options.GameKind", -1), 0);
    EXPECT_EQ(file.GetInt("Game.Options.GameSpeed", -1), 2);
    EXPECT_EQ(file.GetInt("Game.Options.WindowMode", -1), 0);
    EXPECT_EQ(file.GetString("Game.Options.PlayerName", "x"), "");
    EXPECT_EQ(file.GetString("Game.Scores.Table", "x"), "");
    EXPECT_EQ(IntArray(file, "Game.Options.Skins"), kDefaultSkins);
}

// A new game asked for, which the next tick starts.
void ExpectNewGameAtNextTick(AppHarness& app) {
    EXPECT_TRUE(g_newGameNeeded);
    app.Tick();
    // A failed assertion here ends only this helper, not the test that called it, so the callers
    // use it as their last step.
    ASSERT_NE(app.game().board, nullptr);
    EXPECT_EQ(app.game().levelNumber, 1);
    // The score is 0 only once the new game has started; while it is still waiting, the tests
    // below expect 100.
    EXPECT_EQ(app.game().score, 0);
}

TEST(PlayerData, WithoutAFileTheDefaultsAreWrittenAtOnceAndANewGameStarts) {
    AppHarness app;
    ASSERT_TRUE(app.StartGame());

    // No tick or shutdown has happened yet, so a file found here was written by the start itself.
    OConfig file;
    ASSERT_TRUE(ReadPlayerData(file));
    ExpectDefaultOptions(app, file);
    EXPECT_EQ(file.GetInt("Game.Options.Score", -1), 100);
    // The returned text could not tell a missing key from an empty record, so the failed flag is
    // checked instead.
    file.GetString("savedgame", "");
    EXPECT_TRUE(file.failed) << "no saved game in the first file";
    EXPECT_FALSE(std::filesystem::exists(kSetAside));
    ExpectNewGameAtNextTick(app);
}

TEST(PlayerData, AGoodFileIsRewrittenUnchanged) {
    AppHarness app;
    OConfig data = PlayerDataWithSavedGame(3);
    WritePlayerData(data);
    // The decrypted text is what gets compared, so the test does not depend on the encrypted bytes
    // being the same twice.
    const std::string written = PlainText(kFile);

    ASSERT_TRUE(app.Start());

    EXPECT_EQ(PlainText(kFile), written);
    EXPECT_FALSE(std::filesystem::exists(kSetAside));
}

TEST(PlayerData, SkinsOfEightValuesFallBackToDefaultsButKeepVolumesAndTheNewGameFlag) {
    AppHarness app;
    OConfig data = PlayerDataWithSavedGame(2);
    // The values are all different and in range, so only the count is wrong: eight instead of
    // nine.
    const int eight[] = {1, 2, 3, 4, 5, 6, 7, 8};
    data.SetIntArray("Game.Options.Skins", eight, 8, ' ');
    data.SetInt("Game.Options.NewGameNeeded", 1);
    WritePlayerData(data);
    // These bytes must be read now, because the start puts a file of defaults in this one's place.
    const std::string original = app.dir().Read(kFile);

    ASSERT_TRUE(app.Start());

    OConfig file;
    ASSERT_TRUE(ReadPlayerData(file));
    ExpectDefaultOptions(app, file);
    // The test data holds different numbers for sound and music, so swapping the two would show.
    EXPECT_EQ(file.GetInt("Game.Options.SoundVolume", -1), 40000);
    EXPECT_EQ(file.GetInt("Game.Options.MusicVolume", -1), 20000);
    EXPECT_EQ(file.GetInt("Game.Options.NewGameNeeded", -1), 1);
    EXPECT_EQ(file.GetInt("Game.Options.Score", -1), 100);
    file.GetString("savedgame", "");
    EXPECT_TRUE(file.failed) << "the saved game is dropped";
    EXPECT_EQ(app.game().score, 100);
    EXPECT_TRUE(g_newGameNeeded);
    EXPECT_EQ(app.dir().Read(kSetAside), original) << "the player's file is kept aside";
}

TEST(PlayerData, AutosaveOffGivesScore100AndANewGameThoughAGameIsStored) {
    AppHarness app;
    OConfig data = PlayerDataWithSavedGame(3);
    // The stored game stays whole and valid; the option alone must keep it from being loaded.
    data.SetInt("Game.Options.Autosave", 0);
    WritePlayerData(data);

    ASSERT_TRUE(app.StartGame());
    EXPECT_EQ(app.game().score, 100);
    OConfig file;
    ASSERT_TRUE(ReadPlayerData(file));
    EXPECT_EQ(file.GetInt("Game.Options.Score", -1), 100);
    ExpectNewGameAtNextTick(app);
}

TEST(PlayerData, AutosaveOnBringsBackTheBoardColoursLevelKindAndScore) {
    AppHarness app;
    OConfig data = PlayerDataWithSavedGame(3);
    OConfig record;
    // The record is unpacked before the start, so the expected colours come from the stored data
    // and not from the game under test.
    record.LoadFromString(data.GetString("savedgame", ""));
    const std::vector<int> colours = IntArray(record, "gamesave.lastturnballs");
    WritePlayerData(data);

    ASSERT_TRUE(app.StartGame());
    app.Tick();

    BattleField& game = app.game();
    ASSERT_NE(game.board, nullptr);
    // Kind 2 goes with this board class, and kind 2 with level 1 gives the prefix
    // genericex_expert, so these expectations change together.
    EXPECT_EQ(TypeOf(*game.board), typeid(CGenericGridEx));
    EXPECT_EQ(game.gameKind, 2);
    EXPECT_EQ(game.level, 1);
    EXPECT_EQ(game.levelPrefix, "genericex_expert");
    // This is the 3 passed to PlayerDataWithSavedGame, the level within the saved game, not the
    // difficulty checked above as 1.
    EXPECT_EQ(game.levelNumber, 3);
    EXPECT_EQ(game.board->lastTurnColours, colours);
    EXPECT_EQ(game.board->cycleCount, 7);
    EXPECT_EQ(game.board->GetScore(), 1234);
    // The score is held by both the board and the game, and loading must bring both to the same
    // value.
    EXPECT_EQ(game.score, 1234);
    EXPECT_FALSE(g_newGameNeeded);
}

// Stored values out of their range count as missing: a default, or a new game.
struct OutOfRange {
    const char* name;
    // Changes good data in place before it is written.
    std::function<void(OConfig&)> spoil;
    // Runs after the start, with the file as the start left it.
    std::function<void(AppHarness&, OConfig& file)> check;
};

void ExpectNewGameAtLevelOne(AppHarness& app, OConfig&) {
    ExpectNewGameAtNextTick(app);
}

// A bad skin list costs more than its own default: the whole file must also have been set aside.
void ExpectDefaultSkinsAndFileKept(AppHarness& app, OConfig& file) {
    EXPECT_EQ(Skins(app.game()), kDefaultSkins);
    EXPECT_EQ(IntArray(file, "Game.Options.Skins"), kDefaultSkins);
    EXPECT_TRUE(std::filesystem::exists(kSetAside));
}

// The record is a copy unpacked from the outer data, so the change has no effect until it is
// turned back into text and stored under the same key.
void SpoilRecord(OConfig& data, const std::function<void(OConfig&)>& spoil) {
    OConfig record;
    record.LoadFromString(data.GetString("savedgame", ""));
    spoil(record);
    data.SetString("savedgame", record.SaveToText());
}

// Goes one layer deeper than SpoilRecord: colours are unpacked from the record, changed and put
// back, then SpoilRecord packs the record. The count is taken after the change, so a removed cell
// gives a shorter stored board.
void SpoilColours(OConfig& data, const std::function<void(std::vector<int>&)>& spoil) {
    SpoilRecord(data, [&](OConfig& record) {
        std::vector<int> colours = IntArray(record, "gamesave.lastturnballs");
        spoil(colours);
        record.SetIntArray("gamesave.lastturnballs", colours.data(),
                           static_cast<int>(colours.size()), ' ');
    });
}

// The count follows the list, so lists of a wrong length can be stored too.
void SetSkins(OConfig& data, std::vector<int> skins) {
    data.SetIntArray("Game.Options.Skins", skins.data(), static_cast<int>(skins.size()), ' ');
}

const OutOfRange kOutOfRange[] = {
    {"kind 4", [](OConfig& d) { d.SetInt("Game.Options.GameKind", 4); },
     [](AppHarness& app, OConfig& file) {
         EXPECT_EQ(app.game().gameKind, 0);
         EXPECT_EQ(file.GetInt("Game.Options.GameKind", -1), 0);
     }},
    {"kind -1", [](OConfig& d) { d.SetInt("Game.Options.GameKind", -1); },
     [](AppHarness& app, OConfig&) { EXPECT_EQ(app.game().gameKind, 0); }},
    {"difficulty 3", [](OConfig& d) { d.SetInt("Game.Options.Level", 3); },
     [](AppHarness& app, OConfig& file) {
         EXPECT_EQ(app.game().level, 0);
         EXPECT_EQ(file.GetInt("Game.Options.Level", -1), 0);
     }},
    {"difficulty -1", [](OConfig& d) { d.SetInt("Game.Options.Level", -1); },
     [](AppHarness& app, OConfig&) { EXPECT_EQ(app.game().level, 0); }},
    {"skin 39",
     [](OConfig& d) {
         // Nine different values, so the count is right and only the 39 is out of range.
         SetSkins(d, {1, 2, 3, 4, 5, 6, 7, 8, 39});
     },
     ExpectDefaultSkinsAndFileKept},
    {"skin -1",
     [](OConfig& d) {
         SetSkins(d, {-1, 2, 3, 4, 5, 6, 7, 8, 9});
     },
     ExpectDefaultSkinsAndFileKept},
    {"skins repeated",
     [](OConfig& d) {
         // The 1 stands both first and last; the count and the range are right, and only the
         // repeat is wrong.
         SetSkins(d, {1, 2, 3, 4, 5, 6, 7, 8, 1});
     },
     ExpectDefaultSkinsAndFileKept},
    {"ten skins",
     [](OConfig& d) {
         SetSkins(d, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
     },
     ExpectDefaultSkinsAndFileKept},
    {"saved level 0",
     [](OConfig& d) { SpoilRecord(d, [](OConfig& r) { r.SetInt("gamelevel", 0); }); },
     ExpectNewGameAtLevelOne},
    {"saved level past the last",
     [](OConfig& d) { SpoilRecord(d, [](OConfig& r) { r.SetInt("gamelevel", 999); }); },
     ExpectNewGameAtLevelOne},
    {"saved level missing",
     [](OConfig& d) { SpoilRecord(d, [](OConfig& r) { r.values.erase("gamelevel"); }); },
     ExpectNewGameAtLevelOne},
    {"board one cell short",
     [](OConfig& d) { SpoilColours(d, [](std::vector<int>& c) { c.pop_back(); }); },
     ExpectNewGameAtLevelOne},
    {"colour above the collect piece",
     [](OConfig& d) { SpoilColours(d, [](std::vector<int>& c) { c[5] = 10; }); },
     ExpectNewGameAtLevelOne},
    {"negative colour", [](OConfig& d) { SpoilColours(d, [](std::vector<int>& c) { c[0] = -1; }); },
     ExpectNewGameAtLevelOne},
    // A stored volume outside 0 ... 65535, the -1 of an unavailable mixer
    // line among them, leaves the volume as it was.
    {"sound volume 70000", [](OConfig& d) { d.SetInt("Game.Options.SoundVolume", 70000); },
     [](AppHarness&, OConfig& file) {
         // The fallback is -2 because -1 is itself a stored value in these cases and must not be
         // mistaken for a missing key.
         EXPECT_EQ(file.GetInt("Game.Options.SoundVolume", -2), g_sound->GetVolume());
         // The comparison above would also pass if the game and the file both held 70000, so the
         // bad value is ruled out separately.
         EXPECT_NE(g_sound->GetVolume(), 70000);
     }},
    {"sound volume -1", [](OConfig& d) { d.SetInt("Game.Options.SoundVolume", -1); },
     [](AppHarness&, OConfig& file) {
         EXPECT_EQ(file.GetInt("Game.Options.SoundVolume", -2), g_sound->GetVolume());
         EXPECT_GE(g_sound->GetVolume(), 0);
     }},
    {"music volume 70000", [](OConfig& d) { d.SetInt("Game.Options.MusicVolume", 70000); },
     [](AppHarness&, OConfig& file) {
         EXPECT_EQ(file.GetInt("Game.Options.MusicVolume", -2), g_music->synthVolume.GetVolume());
         EXPECT_NE(g_music->synthVolume.GetVolume(), 70000);
     }},
    {"music volume -1", [](OConfig& d) { d.SetInt("Game.Options.MusicVolume", -1); },
     [](AppHarness&, OConfig& file) {
         EXPECT_EQ(file.GetInt("Game.Options.MusicVolume", -2), g_music->synthVolume.GetVolume());
         // As with the sound volume, equality alone would accept -1 on both sides.
         EXPECT_GE(g_music->synthVolume.GetVolume(), 0);
     }},
};

TEST(PlayerData, ValuesOutOfRangeCountAsMissing) {
    for (const OutOfRange& c : kOutOfRange) {
        SCOPED_TRACE(c.name);
        // A new harness for every case keeps one case's file from reaching the next.
        AppHarness app;
        OConfig data = PlayerDataWithSavedGame(2);
        c.spoil(data);
        WritePlayerData(data);

        // A failed start ends the whole test, so the cases after it do not run.
        ASSERT_TRUE(app.StartGame());
        OConfig file;
        ASSERT_TRUE(ReadPlayerData(file));
        c.check(app, file);
    }
}

TEST(PlayerData, ADamagedFileIsKeptAsBadAndTheDefaultsAreWritten) {
    AppHarness app;
    OConfig data = PlayerDataWithSavedGame(2);
    WritePlayerData(data);
    std::string damaged = app.dir().Read(kFile);
    // XOR with a value other than zero always changes the byte, and the length stays the same:
    // 0x00 becomes 0x5A, and 0x5A becomes 0x00.
    damaged[damaged.size() / 2] ^= 0x5A;
    app.dir().Write(kFile, damaged);

    ASSERT_TRUE(app.StartGame());

    EXPECT_EQ(app.dir().Read(kSetAside), damaged);
    OConfig file;
    ASSERT_TRUE(ReadPlayerData(file));
    ExpectDefaultOptions(app, file);
    EXPECT_EQ(file.GetInt("Game.Options.Score", -1), 100);
}

TEST(PlayerData, ANameWithAQuoteATabAndABackslashSurvivesASaveAndALoad) {
    const std::string name = "Ada \"the\"\tcount\\ess";
    std::string stored;
    {
        AppHarness app;
        OConfig data = PlayerDataStore();
        data.SetString("Game.Options.PlayerName", name);
        WritePlayerData(data);
        ASSERT_TRUE(app.StartGame());
        EXPECT_EQ(app.game().playerName, name);
        // The backslash stands right before the quote, where a writer that escaped only quotes
        // would produce text that reads back differently. The change is made in memory, so only
        // the save at shutdown can bring it to the file.
        app.game().playerName += "\\\"\t";
        app.Shutdown();
        OConfig file;
        ASSERT_TRUE(ReadPlayerData(file));
        EXPECT_EQ(file.GetString("Game.Options.PlayerName", ""), name + "\\\"\t");
        // The raw bytes are carried out of the scope, so the second harness loads exactly what the
        // first one saved.
        stored = app.dir().Read(kFile);
    }
    AppHarness app;
    app.dir().Write(kFile, stored);
    ASSERT_TRUE(app.StartGame());
    EXPECT_EQ(app.game().playerName, name + "\\\"\t");
}

TEST(PlayerData, AFailedSaveIsReportedAndLeavesThePreviousFileWhole) {
    AppHarness app;
    ASSERT_TRUE(app.StartGame());
    // The tick starts the new game, so the shutdown has a running game to store.
    app.Tick();
    const std::string before = app.dir().Read(kFile);

    testing::internal::CaptureStderr();
    {
        // Half the old size is too little for the new file, so its write fails partway. The limit
        // ends with this scope, before the old file is read back.
        const test_support::FileSizeLimit fullDisk(before.size() / 2);
        app.Shutdown();
    }
    const std::string errors = testing::internal::GetCapturedStderr();

    // The words in brackets are the system's text for the error EFBIG.
    EXPECT_EQ(errors, "Lumavale: could not save lumavale.dat (File too large); the previous file "
                      "is kept.\n");
    EXPECT_EQ(app.dir().Read(kFile), before);
}

} // namespace
} // namespace gametest

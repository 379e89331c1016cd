// The window's destroy step: the running game and the options are written to
// the player-data file on every shutdown, and everything built is let go.

#include "GameScreenSupport.h"
#include "boards/CGenericGrid.h"
#include "framework/screen/ScreenHolder.h"
#include "game/BattleField.h"
#include "game/GameGlobals.h"
#include "game/ReinstallExit.h"
#include "game/SpriteSets.h"
#include "platform/Keys.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

using gametest::AppHarness;
using gametest::PlayerDataLeftBy;
using gametest::ReadPlayerData;
using gametest::SavedGameIn;
using gametest::SavedGameNow;
using gametest::StartGameAgain;

// The tests run the game up to its shutdown and then look at the player-data file and at the
// globals that hold screens, sprite sets and the screen stack. The expected record is taken from
// the running game, so SavedGameNow must come before Shutdown and the file is read after it. The
// globals outlive a harness, so anything left in them would reach the next start in the same
// process.
OConfig SavedGameInFile() {
    OConfig data;
    EXPECT_TRUE(ReadPlayerData(data));
    return SavedGameIn(data);
}

class Shutdown : public testing::TestWithParam<bool> {};

TEST_P(Shutdown, StoresTheRunningGameWithAutosaveOnOrOff) {
    const bool autosave = GetParam();
    AppHarness app;
    ASSERT_TRUE(app.StartPlaying());
    app.game().autosave = autosave;
    const OConfig expected = SavedGameNow(app.game());
    // Without this, two empty records would compare as equal and the test would prove nothing.
    ASSERT_FALSE(expected.values.empty());
    EXPECT_EQ(app.Shutdown(), 0);

    const OConfig saved = SavedGameInFile();
    EXPECT_EQ(saved.values, expected.values);
    // The record keeps its values as text, so the level is compared with "1" and not with a
    // number.
    EXPECT_EQ(saved.values.at("gamelevel"), "1");
    OConfig data;
    ASSERT_TRUE(ReadPlayerData(data));
    EXPECT_EQ(data.GetInt("Game.Options.Autosave", -1), autosave ? 1 : 0);
}

// The names On and Off replace the plain index in the test names.
INSTANTIATE_TEST_SUITE_P(Autosave, Shutdown, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& testCase) {
                             return std::string(testCase.param ? "On" : "Off");
                         });

TEST(ShutdownWithoutABoard, WritesAnEmptyRecord) {
    AppHarness app;
    ASSERT_TRUE(app.Start());
    ASSERT_EQ(app.game().board, nullptr);
    EXPECT_EQ(app.Shutdown(), 0);
    OConfig data;
    ASSERT_TRUE(ReadPlayerData(data));
    // The key must be present and empty; a missing key would give the fallback "missing" instead.
    EXPECT_EQ(data.GetString("savedgame", "missing"), "");
    EXPECT_FALSE(data.failed);
}

// No screen, sprite set or screen stack is left of a run.
void ExpectNothingLeftOfTheRun() {
    EXPECT_EQ(g_battleField, nullptr);
    EXPECT_EQ(g_introWnd, nullptr);
    EXPECT_TRUE(g_buttonClips.empty());
    EXPECT_TRUE(g_pictureClips.empty());
    EXPECT_TRUE(g_panelClips.empty());
    // The flags must fall together with the sets, as a flag left true would claim clips that are
    // gone.
    EXPECT_FALSE(g_buttonClipsLoaded);
    EXPECT_FALSE(g_pictureClipsLoaded);
    EXPECT_EQ(g_screenHolder.current, nullptr);
}

TEST(ShutdownLetsGo, OfEveryScreenSpriteSetAndTheScreenStack) {
    AppHarness app;
    ASSERT_TRUE(app.StartPlaying());
    app.Shutdown();
    ExpectNothingLeftOfTheRun();
    EXPECT_EQ(g_restartWnd, nullptr);
    EXPECT_EQ(g_clearTop10Wnd, nullptr);
    EXPECT_EQ(g_exitWnd, nullptr);
    EXPECT_EQ(g_screenHolder.capture, nullptr);
}

// The last panel archive is missing: the start ends after the game screen,
// the intro and two whole sprite sets were made.
TEST(ShutdownLetsGo, OfAHalfMadeStartSoTheNextStartBuildsEverythingAgain) {
    {
        AppHarness app;
        app.dir().Remove("clp/jp9.clp");
        EXPECT_FALSE(app.Start());
        EXPECT_EQ(app.exitCode(), kReinstallExitCode);
        // Shutdown has not been called here, so the failed start must have cleaned up by itself.
        ExpectNothingLeftOfTheRun();
    }
    AppHarness next;
    ASSERT_TRUE(next.StartGame());
    // Full counts show that the second start loaded each set once, with nothing skipped or left
    // over from the first.
    EXPECT_EQ(g_buttonClips.size(), static_cast<std::size_t>(kButtonClipCount));
    EXPECT_EQ(g_pictureClips.size(), static_cast<std::size_t>(kPictureClipCount));
    EXPECT_EQ(g_panelClips.size(), static_cast<std::size_t>(kPanelClipCount));
    EXPECT_NE(g_exitWnd, nullptr);
}

TEST(ShutdownAndStartAgain, WithAutosaveOnTheGameContinues) {
    std::string playerData;
    OConfig expected;
    int score = 0;
    {
        AppHarness first;
        ASSERT_TRUE(first.StartPlaying());
        first.game().autosave = true;
        first.game().board->SetScore(345);
        // The score was set on the board only; this tick carries the 345 over to the game.
        first.Tick();
        score = first.game().score;
        ASSERT_EQ(score, 345);
        expected = SavedGameNow(first.game());
        first.Shutdown();
        playerData = PlayerDataLeftBy(first);
    }
    AppHarness second;
    ASSERT_TRUE(StartGameAgain(second, playerData));
    // With autosave on, a stored game must not lead to a request for a new one, which would
    // replace it at the next tick.
    EXPECT_FALSE(g_newGameNeeded);
    second.Tick();
    ASSERT_NE(second.game().board, nullptr);
    EXPECT_EQ(second.game().score, score);
    EXPECT_EQ(SavedGameNow(second.game()).values, expected.values);
}

} // namespace

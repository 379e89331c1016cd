// The display going away under the game (the session ended, the X server
// died): the process ends right after, so the player's data is written first,
// as the destroy step would write it, without the window.

#include "platform/DisplayLoss.h"

#include "game/BattleField.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

using gametest::AppHarness;
using gametest::ReadPlayerData;

TEST(DisplayLoss, TheRunningGameAndTheOptionsAreWrittenAtOnce) {
    AppHarness app;
    ASSERT_TRUE(app.StartPlaying());
    app.game().playerName = "Still here";
    app.game().gameSpeed = 1;
    OConfig expectedGame;
    app.game().SaveGameTo(&expectedGame);

    platform::reportDisplayLost();

    OConfig data;
    ASSERT_TRUE(ReadPlayerData(data));
    EXPECT_EQ(data.GetString("Game.Options.PlayerName", ""), "Still here");
    EXPECT_EQ(data.GetInt("Game.Options.GameSpeed", -1), 1);
    OConfig saved;
    saved.LoadFromString(data.GetString("savedgame", ""));
    EXPECT_EQ(saved.values, expectedGame.values);
}

// A pause keeps the player's game, never the demo board playing itself.
TEST(DisplayLoss, APausedGameIsWrittenAsThePlayerLeftIt) {
    AppHarness app;
    ASSERT_TRUE(app.StartPlaying());
    OConfig expectedGame;
    app.game().SaveGameTo(&expectedGame);
    app.game().Pause(true);
    ASSERT_TRUE(app.game().paused);

    platform::reportDisplayLost();

    OConfig data;
    ASSERT_TRUE(ReadPlayerData(data));
    OConfig saved;
    saved.LoadFromString(data.GetString("savedgame", ""));
    EXPECT_EQ(saved.values, expectedGame.values);
}

} // namespace

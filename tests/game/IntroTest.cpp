// The intro: where it stands, when it ends, and what its end starts.

#include "framework/richtext/AScrollText.h"
#include "framework/screen/ScreenHolder.h"
#include "game/AIntroWnd.h"
#include "game/BattleField.h"
#include "game/GameGlobals.h"
#include "game/ProcessObjects.h"
#include "platform/Keys.h"
#include "sound/OMusic.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

using gametest::AppHarness;
namespace vk = platform::vk;

// Drives the real application through AppHarness with simulated ticks, keys and mouse events, then
// looks at which screen is current. Each test begins from a fresh Start(), which leaves the intro
// showing; the tests that end it do so by time, a left click or a key, after which the battlefield
// must be current. Window geometry is read from the display's bounds log and drawing from its
// pixels, while music is followed through g_music and the sequencer's command log.
class Intro : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(app.Start()); }

    bool IntroShown() const { return app.current() == g_introWnd; }
    bool GameShown() const { return app.current() == g_battleField; }

    AppHarness app;
};

TEST_F(Intro, StandsCentredOnTheDesktopAt400x400AndIsTheCurrentScreen) {
    ASSERT_FALSE(app.display().boundsLog().empty());
    const auto bounds = app.display().boundsLog().back();
    // A 400x400 window centred on a 1024x768 desktop: (1024 - 400) / 2 = 312 and (768 - 400) / 2 =
    // 184.
    EXPECT_EQ(bounds.x, 312);
    EXPECT_EQ(bounds.y, 184);
    EXPECT_EQ(bounds.width, 400);
    EXPECT_EQ(bounds.height, 400);
    EXPECT_TRUE(IntroShown());
    EXPECT_TRUE(app.display().visible());
    EXPECT_EQ(app.display().title(), "Lumavale");
    EXPECT_EQ(app.display().className(), "OMainWindow");
    EXPECT_FALSE(app.display().style().caption);
}

TEST_F(Intro, ShowsItsPictureAndTheVersionLineRightAligned) {
    // The version line: green text on the intro, its last letter near the
    // right edge of the 367-pixel line that starts at x 13.
    int rightmostGreen = -1;
    for (int y = 365; y < 415; ++y) {
        for (int x = 0; x < 400; ++x) {
            if (app.display().pixel(x, y) == 0x00FF00)
                rightmostGreen = std::max(rightmostGreen, x);
        }
    }
    // The last green column must lie between 361 and 379. If no green pixel was found,
    // rightmostGreen is still -1 and this check fails.
    EXPECT_GT(rightmostGreen, 13 + 367 - 20);
    EXPECT_LT(rightmostGreen, 13 + 367);
    // The picture covers the screen's grey background.
    EXPECT_NE(app.display().pixel(200, 150), 0xC8C8C8u);
}

TEST_F(Intro, EndsOnTheFirstTickAfterMoreThan7000Ms) {
    // Elapsed time adds up over ticks, so the next tick of 1 ms brings the total to 7001 and shows
    // that the limit itself is not enough.
    app.Tick(7000);
    EXPECT_TRUE(IntroShown()) << "exactly 7000 ms does not end it";
    app.Tick(1);
    EXPECT_TRUE(GameShown());
}

TEST_F(Intro, AtTheFramePeriodEndsAtTheTickThatPasses7000Ms) {
    // 233 ticks of 30 ms make 6990. Since 7000 is no multiple of 30, the intro runs on to 7020.
    for (int elapsed = 30; elapsed < 7020; elapsed += 30)
        app.Tick(30);
    EXPECT_TRUE(IntroShown()) << "6990 ms";
    app.Tick(30);
    EXPECT_TRUE(GameShown()) << "7020 ms";
}

TEST_F(Intro, ALeftClickEndsItARightClickDoesNot) {
    app.RightDown(200, 200);
    app.RightUp(200, 200);
    EXPECT_TRUE(IntroShown());
    app.LeftClick(200, 200);
    EXPECT_TRUE(GameShown());
}

TEST_F(Intro, AnyKeyButTheWindowsOwnEndsIt) {
    // The same intro has to survive all three keys in turn, so Escape afterwards still finds it
    // open.
    for (int key : {vk::F1, vk::F1 + 1, vk::F1 + 2}) {
        app.Key(key);
        EXPECT_TRUE(IntroShown()) << "key " << key;
    }
    app.Key(vk::Escape);
    EXPECT_TRUE(GameShown());
}

TEST_F(Intro, ItsEndCentresThe800x600GameWindow) {
    // The desktop is resized while the intro is up, so the game window must be centred by the size
    // at that moment: (1280 - 800) / 2 = 240 and (1024 - 600) / 2 = 212.
    app.display().setScreenSize({1280, 1024});
    app.Key(vk::Space);
    const auto bounds = app.display().boundsLog().back();
    EXPECT_EQ(bounds.x, 240);
    EXPECT_EQ(bounds.y, 212);
    EXPECT_EQ(bounds.width, 800);
    EXPECT_EQ(bounds.height, 600);
}

TEST_F(Intro, ItsEndStartsTheMusicFromTheMusicFolder) {
    app.Key(vk::Space);
    EXPECT_TRUE(g_music->playing);
    // The playing flag is set at once, but the open command may reach the log later, hence a wait
    // with a time limit instead of a single look.
    EXPECT_TRUE(app.sequencer().waitForLog(
        [](const std::vector<std::string>& log) {
            return std::any_of(log.begin(), log.end(), [](const std::string& command) {
                return command.rfind("open music/", 0) == 0;
            });
        },
        std::chrono::seconds(30)));
}

TEST_F(Intro, F1DuringTheIntroMeansNoTrackWhenItEnds) {
    app.Key(vk::F1);
    app.Key(vk::Space);
    // Gives the game screen a tick in which it could start a track.
    app.Tick();
    EXPECT_FALSE(g_musicEnabled);
    EXPECT_FALSE(g_music->playing);
}

} // namespace

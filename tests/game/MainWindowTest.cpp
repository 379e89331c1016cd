// The main window: the game screen after the intro, the capture rule, the
// keys the window keeps, and the music following the window's focus.

#include "boards/CGenericGrid.h"
#include "framework/controls/OClipButton.h"
#include "framework/screen/ScreenHolder.h"
#include "game/AExitWnd.h"
#include "game/BattleField.h"
#include "game/GameGlobals.h"
#include "game/OMainWindow.h"
#include "game/ProcessObjects.h"
#include "game/ShowDialogs.h"
#include "platform/Keys.h"
#include "sound/OMusic.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

using gametest::AppHarness;
namespace vk = platform::vk;

// Sends keys, mouse events, focus changes and ticks to the main window and checks which screen
// receives them and what happens to the music. The fixture starts on the game screen, and a
// CountingScreen or the exit dialog is laid over it where a test needs a second screen. Much of
// the state is global (g_screenHolder, g_music, g_musicEnabled, g_newGameNeeded), and several
// effects show only after the next Tick, so the order of event, tick and check matters.
constexpr int kF2 = vk::F1 + 1;
constexpr int kF3 = vk::F1 + 2;

class MainWindow : public testing::Test {
protected:
    // StartGame stops before the first tick of the game screen, so there is no board yet; tests
    // that need one tick first.
    void SetUp() override { ASSERT_TRUE(app.StartGame()); }

    AppHarness app;
};

// A screen that only counts what reaches it.
class CountingScreen : public OEngine {
public:
    // Covers 100 to 300 in both directions, so the clicks at (150, 150) fall inside it.
    CountingScreen() : OEngine(nullptr, 100, 100, 200, 200) {}
    // No control claims the press, yet the matching release must still arrive: the capture belongs
    // to the screen, not to a control.
    OClipControl* OnLButtonDown(int, int) override {
        ++presses;
        return nullptr;
    }
    OClipControl* OnLButtonUp(int, int) override {
        ++releases;
        return nullptr;
    }
    // Shares the counter with the left button, so a stray release of either button shows up in the
    // same number.
    int OnRButtonUp(int, int) override {
        ++releases;
        return 0;
    }
    int OnKeyDown(int, int) override {
        ++keys;
        return 0;
    }

    int presses = 0;
    int releases = 0;
    int keys = 0;
};

TEST_F(MainWindow, TheFirstTickOfTheGameScreenStartsANewGame) {
    EXPECT_EQ(app.game().board, nullptr);
    // The flag asks for a new game and the tick that creates the board clears it.
    EXPECT_TRUE(g_newGameNeeded);
    app.Tick();
    ASSERT_NE(app.game().board, nullptr);
    EXPECT_FALSE(g_newGameNeeded);
    EXPECT_EQ(app.game().score, 0);
    EXPECT_EQ(app.game().levelNumber, 1);
}

TEST_F(MainWindow, AReleaseReachesOnlyTheScreenThatTookThePress) {
    CountingScreen dialog;
    app.LeftDown(300, 300);
    // The dialog opens between press and release, so the current screen is no longer the one that
    // took the press.
    dialog.ShowModal(&g_screenHolder);
    app.LeftUp(300, 300);
    EXPECT_EQ(dialog.releases, 0) << "the press was the game screen's";

    app.LeftDown(150, 150);
    app.LeftUp(150, 150);
    EXPECT_EQ(dialog.presses, 1);
    EXPECT_EQ(dialog.releases, 1);

    app.RightDown(150, 150);
    // Closing the dialog with the right button still down must drop its release, so the count
    // stays at 1 from the left click.
    dialog.Close(1);
    app.RightUp(150, 150);
    EXPECT_EQ(dialog.releases, 1) << "the right press was the dialog's";
}

TEST_F(MainWindow, KeysGoToTheCurrentScreenExceptF1ToF3) {
    CountingScreen dialog;
    dialog.ShowModal(&g_screenHolder);
    app.Key(vk::Escape);
    app.Key(vk::F1);
    app.Key(kF2);
    app.Key(kF3);
    // Four keys were sent and only Escape is counted.
    EXPECT_EQ(dialog.keys, 1);
    dialog.Close(1);
}

TEST_F(MainWindow, F1TurnsTheMusicOffForGood) {
    app.Tick();
    ASSERT_TRUE(g_music->playing);
    app.Key(vk::F1);
    EXPECT_FALSE(g_musicEnabled);
    EXPECT_FALSE(g_music->playing);
    app.Tick();
    // A second F1 does not switch the music back on; the ticks around it would let a track restart
    // if it did.
    app.Key(vk::F1);
    app.Tick();
    EXPECT_FALSE(g_musicEnabled);
    EXPECT_FALSE(g_music->playing);
}

TEST_F(MainWindow, F2LeavesFullScreenAndTheOptionFollows) {
    // Set by hand because the test enters full screen through the window itself; without it the
    // later check for false would prove nothing.
    app.game().windowMode = true;
    ASSERT_TRUE(app.window().EnterFullScreen());
    ASSERT_TRUE(app.display().fullScreen());
    app.Key(kF2);
    EXPECT_FALSE(app.display().fullScreen());
    EXPECT_FALSE(app.game().windowMode);
    // In a window F2 changes nothing but the option.
    app.game().windowMode = true;
    app.Key(kF2);
    EXPECT_FALSE(app.game().windowMode);
}

TEST_F(MainWindow, F3StopsTheMusicAndMinimises) {
    app.Tick();
    ASSERT_TRUE(g_music->playing);
    app.Key(kF3);
    EXPECT_TRUE(app.display().minimized());
    EXPECT_FALSE(g_music->playing);
    // Unlike F1, F3 stops the track but leaves the music enabled.
    EXPECT_TRUE(g_musicEnabled);
}

TEST_F(MainWindow, TheMusicStopsBehindAnotherWindowAndComesBackInFront) {
    app.Tick();
    ASSERT_TRUE(g_music->playing);
    app.display().setForeground(false);
    app.Tick();
    EXPECT_FALSE(g_music->playing);
    // A second tick in the background must not restart what the first one stopped.
    app.Tick();
    EXPECT_FALSE(g_music->playing);
    app.display().setForeground(true);
    app.Tick();
    EXPECT_TRUE(g_music->playing);
}

TEST_F(MainWindow, OnlyTheCurrentScreenTicks) {
    app.Tick();
    ShowExitWnd();
    ASSERT_EQ(app.current(), g_exitWnd);
    const int scoreShown = app.game().score;
    // Changes only the board's score. The screen keeps its own copy and takes over the 500 in its
    // own tick, which waits until the dialog is closed.
    app.game().board->SetScore(500);
    app.Tick();
    EXPECT_EQ(app.game().score, scoreShown) << "the game screen stands still under a dialog";
    app.Key(vk::Escape);
    app.Tick();
    EXPECT_EQ(app.game().score, 500);
}

TEST_F(MainWindow, APaintDrawsTheScreensFromTheBottomUp) {
    app.Tick();
    ShowExitWnd();
    const OEngine& dialog = *g_exitWnd;
    // Sampled one pixel outside the dialog's corner before the repaint, so it can show that the
    // screen underneath comes out the same.
    const std::uint32_t besideDialog = app.display().pixel(dialog.x - 1, dialog.y - 1);
    app.window().OnPaint();
    EXPECT_EQ(app.display().pixel(dialog.x - 1, dialog.y - 1), besideDialog);
    // The dialog is drawn last: its own buffer pixel (10, 10) must be what the window shows at
    // that offset.
    EXPECT_EQ(app.display().pixel(dialog.x + 10, dialog.y + 10),
              static_cast<std::uint32_t>(dialog.backBuffer->PixelAt(10, 10)));
}

} // namespace

// The game screen around the board: the window drag, the kind selector and
// its hot zones, the click sound, the full-screen button and the score display.

#include "GameScreenSupport.h"
#include "boards/CGenericGridEx.h"
#include "boards/CHoneyComb.h"
#include "framework/controls/AClipNum.h"
#include "framework/controls/ARadioGroup.h"
#include "framework/controls/OClipButton.h"
#include "framework/controls/OClipCheckBox.h"
#include "framework/screen/OClip.h"
#include "game/ARestartWnd.h"
#include "game/BattleField.h"
#include "game/GameGlobals.h"
#include "game/OMainWindow.h"
#include "game/ShowDialogs.h"
#include "platform/Keys.h"
#include "sound/OSound.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>
#include <typeinfo>

namespace gametest {
namespace {

// The centre of a sprite's box.
std::pair<int, int> Centre(const OClip& clip) {
    // The result is in whole pixels, in the coordinates that the harness's clicks take.
    return {static_cast<int>(clip.x) + clip.width / 2, static_cast<int>(clip.y) + clip.height / 2};
}

// A game of kind 0 running with a score, so that a new kind asks first.
void StartScoredGame(AppHarness& app) {
    ASSERT_TRUE(app.StartGame());
    app.Tick();
    // The score is given to the board, and the next tick copies it to the game. A score other than
    // zero is what makes the selector ask before it changes the kind.
    app.game().board->SetScore(50);
    app.Tick();
    ASSERT_EQ(app.game().score, 50);
}

TEST(GameScreen, APressOnTheTopEdgeDragsTheWindowUntilATickFindsTheButtonUp) {
    AppHarness app;
    ASSERT_TRUE(app.StartGame());
    app.Tick();
    OMainWindow& window = app.window();
    const int left = window.x;
    const int top = window.y;

    app.LeftDown(100, 5);
    EXPECT_TRUE(app.game().dragging);
    // The cursor is now 50 to the right of the press and 3 below it, and the tick moves the window
    // by just that difference.
    app.display().setCursor({150, 8});
    app.Tick();
    EXPECT_EQ(window.x, left + 50);
    EXPECT_EQ(window.y, top + 3);

    // Released where the window never hears of it.
    app.display().setLeftButtonDown(false);
    app.Tick();
    EXPECT_FALSE(app.game().dragging);
    // A cursor moved after the drag has ended must leave the window where it was.
    app.display().setCursor({300, 20});
    app.Tick();
    EXPECT_EQ(window.x, left + 50);
    EXPECT_EQ(window.y, top + 3);
}

TEST(GameScreen, ADialogOpenedDuringADragEndsIt) {
    AppHarness app;
    ASSERT_TRUE(app.StartGame());
    app.Tick();
    OMainWindow& window = app.window();

    app.LeftDown(100, 5);
    // Opening a dialog cancels the drag by itself. No button release is sent, so a drag that
    // survived would move the window at the tick below.
    ShowRestartWnd();
    ASSERT_EQ(app.current(), static_cast<OEngine*>(g_restartWnd));
    app.Key(platform::vk::Escape);
    ASSERT_EQ(app.current(), static_cast<OEngine*>(g_battleField));

    // The button is still held, but the drag belonged to the press before the dialog.
    const int left = window.x;
    app.display().setCursor({400, 9});
    app.Tick();
    EXPECT_FALSE(app.game().dragging);
    EXPECT_EQ(window.x, left);
}

TEST(GameScreen, WithoutAScoreASelectorBoxStartsAGameOfItsKindAtOnce) {
    AppHarness app;
    ASSERT_TRUE(app.StartGame());
    app.Tick();
    const auto [x, y] = Centre(*app.game().kindSelector->boxes[1]);

    // No tick follows the click: with no score to lose, the new board is already in place when the
    // click returns.
    app.LeftClick(x, y);

    EXPECT_EQ(app.game().gameKind, 1);
    ASSERT_NE(app.game().board, nullptr);
    // TypeOf gives the board's actual class, not the CGenericGrid it is held as.
    EXPECT_EQ(TypeOf(*app.game().board), typeid(CHoneyComb));
    EXPECT_EQ(app.current(), static_cast<OEngine*>(g_battleField));
}

TEST(GameScreen, AHotZoneBesideTheSelectorChoosesItsKind) {
    AppHarness app;
    ASSERT_TRUE(app.StartGame());
    app.Tick();

    app.LeftClick(25, 300);

    EXPECT_EQ(app.game().gameKind, 2);
    // A click in the zone must also move the selector's mark, as a click on the box itself would.
    EXPECT_EQ(app.game().kindSelector->selected, 2);
    EXPECT_EQ(TypeOf(*app.game().board), typeid(CGenericGridEx));
}

TEST(GameScreen, WithAScoreANewKindAsksFirstAndNoPutsTheSelectorBack) {
    AppHarness app;
    StartScoredGame(app);
    const auto [x, y] = Centre(*app.game().kindSelector->boxes[2]);

    app.LeftClick(x, y);
    ASSERT_EQ(app.current(), static_cast<OEngine*>(g_restartWnd));
    EXPECT_EQ(app.game().kindSelector->selected, 2) << "the new kind shows while asking";
    EXPECT_EQ(app.game().gameKind, 0);

    // Esc counts as No. The group's index and the mark on the box are separate values, so both are
    // checked for the return to kind 0.
    app.Key(platform::vk::Escape);
    EXPECT_EQ(app.game().kindSelector->selected, 0);
    EXPECT_TRUE(app.game().kindSelector->boxes[0]->checked);
    EXPECT_FALSE(g_newGameNeeded);
    EXPECT_EQ(app.game().score, 50);
}

TEST(GameScreen, WithAScoreYesToTheRestartQuestionStartsTheNewKindAtTheNextTick) {
    AppHarness app;
    StartScoredGame(app);
    // Kept only to compare identity. The game owns the board and replaces it at the tick below, so
    // this pointer must not be followed after that.
    const CGenericGrid* running = app.game().board.get();

    app.LeftClick(25, 300);
    ASSERT_EQ(app.current(), static_cast<OEngine*>(g_restartWnd));
    app.Key(platform::vk::Return);

    // Yes changes the kind at once but only raises the flag for the board. The old board stays
    // until the tick, so the kind and the board's class disagree for that short time.
    EXPECT_EQ(app.game().gameKind, 2);
    EXPECT_TRUE(g_newGameNeeded);
    EXPECT_EQ(app.game().board.get(), running) << "not before the next tick";
    app.Tick();
    EXPECT_EQ(TypeOf(*app.game().board), typeid(CGenericGridEx));
    EXPECT_EQ(app.game().score, 0);
}

TEST(GameScreen, AControlReleasedOverItselfClicksAndAReleaseElsewhereDoesNot) {
    AppHarness app;
    ASSERT_TRUE(app.StartGame());
    app.Tick();
    constexpr int kClickVoice = 0;
    // Earlier steps may have used this voice already, so the test counts from here instead of from
    // zero.
    const std::size_t clicks = app.audio().voiceStarts(kClickVoice).size();

    // The help button: its dialog does not exist yet, so the click only sounds.
    const auto [x, y] = Centre(*app.game().helpButton);
    app.LeftClick(x, y);
    EXPECT_EQ(app.audio().voiceStarts(kClickVoice).size(), clicks + 1);

    // Press and release must both fall on the control; letting go elsewhere cancels the click and
    // its sound.
    app.LeftDown(x, y);
    app.LeftUp(300, 300);
    EXPECT_EQ(app.audio().voiceStarts(kClickVoice).size(), clicks + 1);
}

TEST(GameScreen, TheFullScreenButtonSetsTheWindowModeToWhatTheSwitchGave) {
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "granted");
        AppHarness app;
        ASSERT_TRUE(app.StartGame());
        app.display().refuseFullScreen(refused);
        const auto [x, y] = Centre(*app.game().fullScreenButton);

        app.LeftClick(x, y);

        // Both fields follow the outcome of the switch, not the request, so a refusal leaves them
        // false.
        EXPECT_EQ(app.game().windowMode, !refused);
        EXPECT_EQ(app.window().fullScreen, !refused);
    }
}

// The digits of the score display, leftmost first.
TEST(GameScreen, TheScoreRollsTowardsTheBoardsAndSettlesAtOnceWhenTheGameEnds) {
    AppHarness app;
    ASSERT_TRUE(app.StartGame());
    app.Tick();
    // The score is set only once the board waits for a move, when no turn is under way.
    ASSERT_TRUE(TickUntilIdle(app));
    BattleField& game = app.game();

    game.board->SetScore(123);
    app.Tick();
    EXPECT_EQ(game.score, 123) << "copied from the board";
    // The first tick brings the score from the board to the game, and the display is read after a
    // second one.
    app.Tick();
    EXPECT_EQ(ShownDigits(*game.scoreDisplay), (std::vector<int>{0, 0, 0, 1, 2, 3}));

    game.board->SetScore(456);
    // A finished board whose level was not won means the end of the game. One tick is then enough
    // for the display, where the earlier change was given two.
    game.board->levelWon = false;
    game.board->state = BoardState::Finished;
    app.Tick();
    EXPECT_EQ(ShownDigits(*game.scoreDisplay), (std::vector<int>{0, 0, 0, 4, 5, 6}));
    for (const OClip* digit : game.scoreDisplay->digits) {
        EXPECT_TRUE(digit->stopped) << "settled, not rolling";
        // A settled digit rests on the last frame of its state, so the state number alone would
        // not show that the rolling is over.
        EXPECT_EQ(digit->currentFrame, digit->states[digit->currentState]->frameCount - 1);
    }
}

TEST(GameScreen, TheSnapshotBringsBackTheOptionsOfItsMoment) {
    AppHarness app;
    ASSERT_TRUE(app.StartGame());
    app.Tick();
    BattleField& game = app.game();
    // The score a snapshot keeps is the board's, at its last completed turn.
    game.board->SetScore(640);
    game.score = 640;
    game.SaveSnapshot();

    // Each option is moved away from its value in the snapshot, so that a field the restore forgot
    // would show up below.
    game.sound = false;
    game.autosave = true;
    game.level = 2;
    game.gameSpeed = 5;
    game.score = 7;
    game.gameKind = 3;
    game.skins = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    // Changing the skins alone does not touch the pictures; the set is rebuilt here so that the
    // restore has something to undo.
    game.BuildPictureSet();
    g_newGameNeeded = true;

    game.RestoreSnapshot();

    EXPECT_TRUE(game.sound);
    // The sound engine has its own switch, so restoring the option must reach it as well.
    EXPECT_TRUE(g_sound->enabled);
    EXPECT_FALSE(game.autosave);
    EXPECT_EQ(game.level, 0);
    EXPECT_EQ(game.gameSpeed, 2);
    EXPECT_EQ(game.score, 640);
    EXPECT_EQ(game.gameKind, 0);
    EXPECT_FALSE(g_newGameNeeded);
    // No tick has run since the restore, so the display must jump to 640 by itself instead of
    // rolling there.
    EXPECT_EQ(ShownDigits(*game.scoreDisplay), (std::vector<int>{0, 0, 0, 6, 4, 0}));
    EXPECT_EQ(game.pictureSet[1], game.ballClips[24].get()) << "the board takes the skins back";
}

} // namespace
} // namespace gametest

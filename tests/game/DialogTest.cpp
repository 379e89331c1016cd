// The dialog frame and the three yes/no dialogs over the running game: where
// they stand, their drop shadow, how they are answered, and what the answers
// do to the game.

#include "framework/controls/OClipButton.h"
#include "framework/screen/ScreenHolder.h"
#include "game/AClearTop10Wnd.h"
#include "game/AExitWnd.h"
#include "game/AFramedWnd.h"
#include "game/ARestartWnd.h"
#include "game/BattleField.h"
#include "game/ConfirmWnd.h"
#include "game/GameGlobals.h"
#include "game/OMainWindow.h"
#include "game/ShowDialogs.h"
#include "game/SpriteSets.h"
#include "platform/Keys.h"
#include "sound/OSound.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

using gametest::AppHarness;
namespace vk = platform::vk;

TEST(DialogPlacement, CentresOverThePlayAreaTruncatingTowardZero) {
    struct Case {
        int width, height, x, y;
    };
    // The play area starts at x = 60 and measures 585 by 600. A 300 by 200 dialog goes to 60 + 285
    // / 2 = 202 and 400 / 2 = 200. One pixel too large, 586 by 601, gives -1 / 2 = 0 on both axes,
    // so it stands at (60, 0) and not one pixel further out.
    const Case cases[] = {
        {300, 200, 202, 200}, {586, 601, 60, 0}, {585, 600, 60, 0}, {100, 100, 302, 250}};
    for (const Case& c : cases) {
        // Starts at (7, 9) so that a position left untouched would be noticed. Only the geometry
        // is used, so no host window is needed.
        OEngine dialog(nullptr, 7, 9, c.width, c.height);
        PlaceOverPlayArea(dialog);
        EXPECT_EQ(dialog.x, c.x) << c.width << "x" << c.height;
        EXPECT_EQ(dialog.y, c.y) << c.width << "x" << c.height;
        EXPECT_EQ(dialog.width, c.width);
        EXPECT_EQ(dialog.height, c.height);
    }
}

class Dialogs : public testing::Test {
protected:
    void SetUp() override {
        // When this fails, GoogleTest skips the test body, so the tests can rely on the game's
        // globals being set up.
        ASSERT_TRUE(app.StartPlaying());
        g_sound->enabled = true;
    }

    // A game with points on the board, so the start button asks first.
    void ScoreSome() {
        app.game().score = 120;
        g_newGameNeeded = false;
    }

    // Counts all starts so far. Tests compare the count before and after an action, so earlier
    // sounds do not matter.
    int Clicks() const { return static_cast<int>(app.audio().voiceStarts(0).size()); }

    AppHarness app;
};

TEST_F(Dialogs, EachYesNoDialogIsItsPanelPlusTheShadowBandsAndStandsOverThePlayArea) {
    struct Case {
        AFramedWnd* dialog;
        int panel;
        void (*show)();
    };
    // The dialog pointers are copied when this table is built, so it has to stand inside the test,
    // after SetUp has started the game.
    const Case cases[] = {{g_restartWnd, ARestartWnd::kPanelClip, ShowRestartWnd},
                          {g_clearTop10Wnd, AClearTop10Wnd::kPanelClip, ShowClearTop10Wnd},
                          {g_exitWnd, AExitWnd::kPanelClip, ShowExitWnd}};
    for (const Case& c : cases) {
        const OClip& panel = *PanelClip(c.panel);
        c.show();
        ASSERT_EQ(app.current(), c.dialog);
        // The five extra pixels on each axis are the shadow bands to the right of the panel and
        // below it.
        EXPECT_EQ(c.dialog->width, panel.width + 5);
        EXPECT_EQ(c.dialog->height, panel.height + 5);
        EXPECT_EQ(c.dialog->x, 60 + (585 - c.dialog->width) / 2);
        EXPECT_EQ(c.dialog->y, (600 - c.dialog->height) / 2);
        EXPECT_EQ(c.dialog->drawMode, DrawMode::Dirty);
        // Each dialog is closed before the next is shown, so the game is again the screen below.
        app.Key(vk::Escape);
        EXPECT_EQ(app.current(), g_battleField);
    }
}

TEST_F(Dialogs, TheShadowShowsTheCoveredScreenWithAllButItsFirstFivePixelsDarkened) {
    // The game's own picture serves as the reference: the shadow is compared with what lies under
    // it at the same place.
    const OBitmap& game = *app.game().backBuffer;
    ShowExitWnd();
    const AFramedWnd& dialog = *g_exitWnd;
    const int w = dialog.width;
    const int h = dialog.height;
    // Each 8-bit channel is scaled by 130 / 256, a little over half, and rounded down: 200 becomes
    // 26000 >> 8 = 101. Channels are handled one at a time so that none spills into its neighbour.
    auto darkened = [](int colour) {
        int result = 0;
        for (int shift : {0, 8, 16})
            result |= (((colour >> shift) & 0xFF) * 130 >> 8) << shift;
        return result;
    };
    auto expectBand = [&](int left, int top, int width, int height, bool darkFromColumn) {
        for (int row = top; row < top + height; ++row) {
            for (int column = left; column < left + width; ++column) {
                const int under = game.PixelAt(dialog.x + column, dialog.y + row);
                // The distance is counted from the band's own start, along its length: by columns
                // for the lower band, by rows for the right one. Offsets 0 to 4 keep the colours
                // of the game.
                const bool dark = darkFromColumn ? column - left >= 5 : row - top >= 5;
                const int shown =
                    static_cast<int>(app.display().pixel(dialog.x + column, dialog.y + row));
                // An ASSERT leaves the lambda at the first wrong pixel, which keeps one fault in
                // the shadow from printing thousands of messages.
                ASSERT_EQ(shown, dark ? darkened(under) : under)
                    << "dialog pixel (" << column << ", " << row << ")";
            }
        }
    };
    // Below the panel: dark from column 5; right of it: dark from row 5.
    expectBand(0, h - 5, w - 5, 5, true);
    expectBand(w - 5, 0, 5, h - 5, false);
    app.Key(vk::Escape);
}

TEST_F(Dialogs, TheShadowIsRemadeAtEveryShowingAndRemovedOnClose) {
    ShowExitWnd();
    ASSERT_NE(g_exitWnd->bottomShadow, nullptr);
    // Counted while the dialog is shown, so the two shadow sprites are included; closing must take
    // exactly those two away.
    const std::size_t sprites = g_exitWnd->clips.size();
    app.Key(vk::Escape);
    EXPECT_EQ(g_exitWnd->bottomShadow, nullptr);
    EXPECT_EQ(g_exitWnd->clips.size(), sprites - 2);
    ShowExitWnd();
    // The second call finds the dialog already shown. It must not add another pair of shadow
    // sprites, which the count below would reveal.
    ShowExitWnd();
    EXPECT_EQ(g_exitWnd->clips.size(), sprites) << "showing a shown dialog changes nothing";
    app.Key(vk::Escape);
}

// One way of answering a yes/no dialog. A plain function pointer is enough because the lambdas
// below capture nothing.
struct Answer {
    const char* name;
    void (*answer)(AppHarness& app, ConfirmWnd& dialog, bool yes);
};

// Shared by the loops in the tests and by the parameterised quit test, so mouse and keyboard go
// through the same checks.
const Answer kAnswers[] = {
    {"mouse", [](AppHarness& app, ConfirmWnd& dialog,
                 bool yes) { app.ClickOn(dialog, yes ? *dialog.yesButton : *dialog.noButton); }},
    {"keys",
     [](AppHarness& app, ConfirmWnd&, bool yes) { app.Key(yes ? vk::Return : vk::Escape); }},
};

TEST_F(Dialogs, RestartAnsweredYesStartsANewGameAtTheNextTick) {
    for (const Answer& way : kAnswers) {
        SCOPED_TRACE(way.name);
        // Needed in each pass: the yes of the pass before has started a new game and put the score
        // back to 0.
        ScoreSome();
        app.ClickOn(app.game(), *app.game().startButton);
        ASSERT_EQ(app.current(), g_restartWnd);
        way.answer(app, *g_restartWnd, true);
        EXPECT_EQ(app.current(), g_battleField);
        EXPECT_TRUE(g_newGameNeeded);
        EXPECT_EQ(app.game().score, 120) << "not before the next tick";
        app.Tick();
        EXPECT_EQ(app.game().score, 0);
        EXPECT_FALSE(g_newGameNeeded);
    }
}

TEST_F(Dialogs, RestartAnsweredNoKeepsTheGame) {
    for (const Answer& way : kAnswers) {
        SCOPED_TRACE(way.name);
        ScoreSome();
        // The address is kept to recognise the board: a new game would put another one in its
        // place at the next tick.
        const CGenericGrid* board = app.game().board.get();
        app.ClickOn(app.game(), *app.game().startButton);
        ASSERT_EQ(app.current(), g_restartWnd);
        way.answer(app, *g_restartWnd, false);
        EXPECT_EQ(app.current(), g_battleField);
        EXPECT_FALSE(g_newGameNeeded);
        app.Tick();
        EXPECT_EQ(app.game().board.get(), board);
    }
}

TEST_F(Dialogs, RestartYesStandsWhateverTheScreenBelowDidAndNoLikewise) {
    ShowRestartWnd();
    g_restartWnd->OnOK();
    EXPECT_TRUE(g_newGameNeeded);
    // Set to the opposite of the expected result, so the check shows that No clears the flag and
    // does not merely leave it alone.
    g_newGameNeeded = true;
    ShowRestartWnd();
    g_restartWnd->OnCancel();
    EXPECT_FALSE(g_newGameNeeded);
}

TEST_F(Dialogs, QuitWithAutosaveOnClosesAtOnce) {
    app.game().autosave = true;
    app.ClickOn(app.game(), *app.game().quitButton);
    EXPECT_FALSE(app.display().windowOpen());
    EXPECT_EQ(app.Shutdown(), 0);
}

// Answering yes closes the window, which ends the game for good. Each way of answering therefore
// gets its own test with a fresh application, not a pass of a loop.
class QuitQuestion : public Dialogs, public testing::WithParamInterface<Answer> {};

TEST_P(QuitQuestion, WithAutosaveOffAsksAndYesCloses) {
    app.game().autosave = false;
    app.ClickOn(app.game(), *app.game().quitButton);
    ASSERT_EQ(app.current(), g_exitWnd);
    GetParam().answer(app, *g_exitWnd, true);
    EXPECT_FALSE(app.display().windowOpen());
}

INSTANTIATE_TEST_SUITE_P(Answers, QuitQuestion, testing::ValuesIn(kAnswers),
                         [](const testing::TestParamInfo<Answer>& testCase) {
                             // Becomes the last part of the test's name, where GoogleTest accepts
                             // only letters, digits and underscores.
                             return std::string(testCase.param.name);
                         });

TEST_F(Dialogs, QuitAnsweredNoGoesBackToTheGame) {
    for (const Answer& way : kAnswers) {
        SCOPED_TRACE(way.name);
        app.game().autosave = false;
        app.ClickOn(app.game(), *app.game().quitButton);
        ASSERT_EQ(app.current(), g_exitWnd);
        // No leaves the window open, so both ways can be tried in one running game.
        way.answer(app, *g_exitWnd, false);
        EXPECT_EQ(app.current(), g_battleField);
        EXPECT_TRUE(app.display().windowOpen());
    }
}

TEST_F(Dialogs, AControlReleasedOverItselfClicksAndSounds) {
    ShowClearTop10Wnd();
    // Taken after the dialog is up, so that a sound made while showing it would not be counted.
    const int before = Clicks();
    app.ClickOn(*g_clearTop10Wnd, *g_clearTop10Wnd->noButton);
    EXPECT_EQ(app.current(), g_battleField);
    EXPECT_EQ(Clicks(), before + 1);
}

TEST_F(Dialogs, APressOnNoReleasedOverYesAnswersNothingAndIsSilent) {
    ShowClearTop10Wnd();
    const ConfirmWnd& dialog = *g_clearTop10Wnd;
    const OClip& no = *dialog.noButton;
    const OClip& yes = *dialog.yesButton;
    const int before = Clicks();
    // Button positions are relative to the dialog, so its own position is added, then half the
    // button's size to reach the middle.
    app.LeftDown(dialog.x + static_cast<int>(no.x) + no.width / 2,
                 dialog.y + static_cast<int>(no.y) + no.height / 2);
    app.LeftUp(dialog.x + static_cast<int>(yes.x) + yes.width / 2,
               dialog.y + static_cast<int>(yes.y) + yes.height / 2);
    // Still on top, so neither button took the press: a click needs press and release on the same
    // control.
    EXPECT_EQ(app.current(), g_clearTop10Wnd);
    EXPECT_EQ(Clicks(), before);
    app.Key(vk::Escape);
}

TEST_F(Dialogs, TheButtonsStandThirtyPixelsInAndTwentyAboveTheBottom) {
    for (ConfirmWnd* dialog :
         std::initializer_list<ConfirmWnd*>{g_restartWnd, g_clearTop10Wnd, g_exitWnd}) {
        const OClip& yes = *dialog->yesButton;
        const OClip& no = *dialog->noButton;
        // The exit dialog places its No button by the height of Yes, so that both tops are level
        // there; the other two use the height of No itself.
        const int noRowHeight = dialog == g_exitWnd ? yes.height : no.height;
        EXPECT_EQ(yes.x, 30);
        // The dialog's height includes the five rows of shadow, so the gap between the button and
        // the panel's lower edge is 15 pixels. On the right, likewise, 30 pixels from the dialog's
        // edge are 25 from the panel's.
        EXPECT_EQ(yes.y, dialog->height - yes.height - 20);
        EXPECT_EQ(no.x, dialog->width - no.width - 30);
        EXPECT_EQ(no.y, dialog->height - noRowHeight - 20);
        EXPECT_TRUE(dialog->yesButton->pixelHitTest);
        EXPECT_TRUE(dialog->noButton->pixelHitTest);
    }
}

} // namespace

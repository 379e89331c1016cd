// The game-over dialog over the running game: its two variants, the name
// entry typed through the main window's handlers, what OK and Esc store and
// how the game goes on.

#include "ClosingSpy.h"
#include "framework/controls/AClipNum.h"
#include "framework/controls/OClipButton.h"
#include "framework/controls/OClipEdit.h"
#include "framework/screen/OClip.h"
#include "framework/screen/ScreenHolder.h"
#include "game/AGameOverWnd.h"
#include "game/ATop10Wnd.h"
#include "game/BattleField.h"
#include "game/GameGlobals.h"
#include "game/ModeScores.h"
#include "game/OMainWindow.h"
#include "game/SpriteSets.h"
#include "platform/Keys.h"
#include "store/OConfig.h"
#include "store/TScoresTable.h"
#include "support/AppHarness.h"

#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using gametest::AppHarness;
using gametest::ClosingSpy;
namespace vk = platform::vk;

// The mode of these tests: honeycomb at expert, code 101.
constexpr int kKind = 1;
constexpr int kLevel = 1;
// Score lines carry the mode as this text in their third tab-separated field, so it has to agree
// with kKind and kLevel, or the BestOfMode lookups would search another mode.
const std::string kCode = "101";

// Each test gets its own application with a running game and a cleared score table. Tests end the
// game through EndGame, work the dialog through the harness's keys and clicks, and then read the
// dialog's controls, the table or the global flags.
class GameOverDialog : public testing::Test {
protected:
    void SetUp() override {
        // The tick after the start is needed before the board is checked. Kind and level are then
        // written straight into the fields, and the table is cleared so that a score's place
        // depends only on what the test itself adds.
        ASSERT_TRUE(app.StartGame());
        app.Tick();
        ASSERT_NE(app.game().board, nullptr);
        game().gameKind = kKind;
        game().level = kLevel;
        game().scores.Clear();
    }

    BattleField& game() { return app.game(); }
    AGameOverWnd& dialog() { return *g_gameOverWnd; }

    // The game ends with the score, as the board screen ends it.
    void EndGame(int score) {
        // No tick may come between setting the score and ending the game, because a tick copies
        // the board's own score over this field. GameOver then picks the dialog's variant from the
        // value given here.
        game().score = score;
        game().GameOver();
        ASSERT_EQ(app.current(), g_gameOverWnd);
    }

    void Type(const std::string& text) {
        // The cast keeps a byte above 127 from reaching the handler as a negative number where
        // char is signed.
        for (const char c : text)
            app.Char(static_cast<unsigned char>(c));
    }

    // The key and the character the desktop sends for Backspace.
    void Backspace() {
        app.Key(vk::Back);
        app.Char(8);
    }

    // The names of the mode's records with points (not the fillers).
    std::vector<std::string> ScoredNames() {
        std::vector<std::string> names;
        // The limit of 100 is far above what a test stores, so no record with points is cut off.
        for (const RankedRecord& r : BestOfMode(game().scores, kCode, 100)) {
            if (r.score > 0)
                names.push_back(r.record->name);
        }
        return names;
    }

    // A new game has started once the dialogs are gone.
    void ExpectNewGameAtNextTick() {
        // Closing the dialogs only raises the flag, and the tick acts on it. That is why the flag
        // is checked on both sides of the tick: true before it, then false with the score back at
        // zero.
        EXPECT_EQ(app.current(), g_battleField);
        EXPECT_TRUE(g_newGameNeeded);
        EXPECT_FALSE(game().gameOver);
        app.Tick();
        EXPECT_EQ(game().score, 0);
        EXPECT_FALSE(g_newGameNeeded);
    }

    int DigitsShown(const AClipNum& digits) {
        // Each place's state number is the digit it shows, leftmost first. The six places 0, 0, 1,
        // 5, 2, 0 fold into 1520, so leading zeros do not matter.
        int value = 0;
        for (const OClip* digit : digits.digits)
            value = value * 10 + digit->currentState;
        return value;
    }

    AppHarness app;
};

TEST_F(GameOverDialog, IsItsPanelPlusTheShadowBandsOverThePlayArea) {
    const OClip& panel = *PanelClip(AGameOverWnd::kPanelClip);
    EndGame(0);
    // The extra 5 pixels of width and height are the shadow bands. The dialog is centred with them
    // included, over an area that begins at x 60 and is 585 wide and 600 high: a dialog 305 wide
    // would stand at 60 + 280 / 2 = 200.
    EXPECT_EQ(dialog().width, panel.width + 5);
    EXPECT_EQ(dialog().height, panel.height + 5);
    EXPECT_EQ(dialog().x, 60 + (585 - dialog().width) / 2);
    EXPECT_EQ(dialog().y, (600 - dialog().height) / 2);
    EXPECT_TRUE(game().gameOver);
}

TEST_F(GameOverDialog, AScoreWithoutAPlaceShowsThePlainVariant) {
    // Ten better scores of the mode: 1500 would be eleventh.
    for (int i = 0; i < 10; ++i)
        game().scores.AddFromLine("d\tP\t" + kCode + '\t' + std::to_string(2000 + i));
    // Zero gets no place whatever the table holds, while 1500 fails only because of the ten better
    // records. The second round plays on in the game that the first round's last tick started.
    for (const int score : {0, 1500}) {
        SCOPED_TRACE(score);
        EndGame(score);
        const AGameOverWnd& shown = dialog();
        // The edit field and the prompt exist only while a name is being asked for, so null
        // pointers mark the plain variant.
        EXPECT_EQ(shown.nameEdit, nullptr);
        EXPECT_EQ(shown.prompt, nullptr);
        EXPECT_EQ(shown.picture->currentFrame, 0);
        EXPECT_EQ(shown.picture->y, 90);
        EXPECT_EQ(shown.picture->x, (shown.width - shown.picture->width) / 2);
        EXPECT_EQ(shown.okButton->x, (shown.width - shown.okButton->width) / 2);
        EXPECT_EQ(shown.okButton->y, shown.height - shown.okButton->height - 45);
        ASSERT_EQ(shown.scoreDisplay->digits.size(), 6u);
        EXPECT_EQ(shown.scoreDisplay->y, 150);
        EXPECT_EQ(DigitsShown(*shown.scoreDisplay), score);
        app.Key(vk::Escape);
        ExpectNewGameAtNextTick();
    }
}

TEST_F(GameOverDialog, ThePlainVariantIsLeftByOkEnterOrEscWithItsResult) {
    for (const gametest::OkEnterOrEsc& c : gametest::kOkEnterOrEsc) {
        SCOPED_TRACE(c.name);
        // The spy is shown first so that the dialog opens over it and reports its close to it.
        // That makes the result code visible, which the game screen would otherwise receive.
        ClosingSpy spy(&app.window());
        spy.ShowModal(&g_screenHolder);
        game().score = 0;
        game().GameOver();
        ASSERT_EQ(app.current(), g_gameOverWnd);
        if (c.click)
            app.ClickOn(dialog(), *dialog().okButton);
        else
            app.Key(c.key);
        ASSERT_EQ(spy.closes.size(), 1u);
        // The explicit OEngine* makes the pair hold the base pointer, the type the spy records;
        // deduction would give a pair with the derived pointer instead.
        EXPECT_EQ(spy.closes[0], std::make_pair<OEngine*>(g_gameOverWnd, c.result));
        EXPECT_TRUE(g_newGameNeeded);
        EXPECT_FALSE(game().gameOver);
        EXPECT_TRUE(game().scores.records.empty());
        // The spy is local to this round, so it is closed before it goes out of scope, and the
        // next round starts from the game screen again.
        spy.Close(0);
    }
}

TEST_F(GameOverDialog, AScoreWithAPlaceAsksForANameUnderThePrompt) {
    game().playerName = "Ada";
    EndGame(1520);
    const AGameOverWnd& shown = dialog();
    ASSERT_NE(shown.nameEdit, nullptr);
    ASSERT_NE(shown.prompt, nullptr);
    EXPECT_EQ(shown.picture->currentFrame, 1);
    EXPECT_EQ(shown.picture->y, 60);
    EXPECT_EQ(shown.scoreDisplay->y, 110);
    EXPECT_EQ(DigitsShown(*shown.scoreDisplay), 1520);
    // The button sits 30 pixels lower than in the plain variant, and the picture and score move
    // up, which makes room for the prompt and the edit field.
    EXPECT_EQ(shown.okButton->y, shown.height - shown.okButton->height - 15);
    EXPECT_EQ(shown.prompt->y, 155);
    EXPECT_EQ(shown.nameEdit->y, shown.prompt->y + shown.prompt->height + 15);
    EXPECT_EQ(shown.nameEdit->x, (shown.width - shown.nameEdit->width) / 2);
    EXPECT_EQ(shown.nameEdit->text, "Ada");
    // The caret starts in front of the offered name. Text typed at once therefore goes before it,
    // and tests that append or erase press End first.
    EXPECT_EQ(shown.nameEdit->caret, 0);
    EXPECT_TRUE(shown.nameEdit->focused);
    EXPECT_EQ(shown.nameEdit->maxLength, 50);
}

TEST_F(GameOverDialog, ARememberedNameThatShowsNothingIsOfferedAsAnonymous) {
    for (const char* remembered : {"", "   "}) {
        SCOPED_TRACE('"' + std::string(remembered) + '"');
        game().playerName = remembered;
        // Ten points are enough for a place because the table is empty, so the name entry is
        // shown.
        EndGame(10);
        EXPECT_EQ(dialog().nameEdit->text, "Anonymous");
        // The replacement is written back to the game when the dialog opens, before the player has
        // confirmed anything.
        EXPECT_EQ(game().playerName, "Anonymous");
        app.Key(vk::Escape);
    }
}

TEST_F(GameOverDialog, TheNameIsEditedWithTheKeysOfTheMainWindow) {
    game().playerName = "Ada";
    EndGame(1520);
    // This reference holds only while the dialog is open, since closing it removes the edit field.
    const OClipEdit& edit = *dialog().nameEdit;

    app.Key(vk::End);
    for (int i = 0; i < 3; ++i)
        Backspace();
    EXPECT_EQ(edit.text, "");
    Type("Grace");
    app.Key(vk::Home);
    app.Key(vk::Delete);
    EXPECT_EQ(edit.text, "race");
    Type("G");
    // From "G|race" two steps right give "Gra|ce", the dash makes "Gra-|ce", two steps left give
    // "Gr|a-ce", and Backspace takes the r. The result is "Ga-ce" with the caret at 1, which also
    // shows that the key and character pair erases one letter, not two.
    app.Key(vk::Right);
    app.Key(vk::Right);
    Type("-");
    app.Key(vk::Left);
    app.Key(vk::Left);
    Backspace();
    EXPECT_EQ(edit.text, "Ga-ce");
    EXPECT_EQ(edit.caret, 1);

    // A paste goes in at the caret, up to the field's 50 characters.
    app.Key(vk::End);
    app.display().setClipboard(std::string(" Hopper"));
    app.Key('V', platform::ModCtrl);
    EXPECT_EQ(edit.text, "Ga-ce Hopper");
    app.display().setClipboard(std::string(150, 'p'));
    app.Key(vk::Insert, platform::ModShift);
    // The text already holds 12 characters, so 38 of the 150 pasted ones fit. The paste is
    // shortened, not refused.
    EXPECT_EQ(edit.text, "Ga-ce Hopper" + std::string(50 - 12, 'p'));
    Type("xyz");
    EXPECT_EQ(edit.text.size(), 50u);
}

TEST_F(GameOverDialog, EnterStoresTheScoreLineAndOpensTheTopTen) {
    game().playerName = "Ada";
    // A far better record of another mode must not push the new one off the top of its own mode.
    game().scores.AddFromLine("d\tOther\t0\t99999");
    EndGame(1520);
    app.Key(vk::End);
    Type(" Lovelace");
    std::tm before{};
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &before);
    app.Key(vk::Return);

    const std::vector<RankedRecord> best = BestOfMode(game().scores, kCode, 1);
    ASSERT_EQ(best.size(), 1u);
    EXPECT_EQ(best[0].score, 1520);
    EXPECT_EQ(best[0].record->name, "Ada Lovelace");
    char date[40];
    // The month is counted from 1, but the year stays as tm_year gives it, in years since 1900. 16
    // December 2026 is thus stored as "16-12-126".
    std::snprintf(date, sizeof date, "%d-%d-%d", before.tm_mday, before.tm_mon + 1, before.tm_year);
    EXPECT_EQ(best[0].record->date, date) << "unless the day changed during the test";
    EXPECT_EQ(game().playerName, "Ada Lovelace");

    EXPECT_EQ(app.current(), g_top10Wnd);
    EXPECT_FALSE(game().gameOver);
    // The name controls are already gone while the top ten is showing.
    EXPECT_EQ(dialog().nameEdit, nullptr);
    EXPECT_EQ(dialog().prompt, nullptr);
    app.Key(vk::Escape);
    // Enter led from one dialog to the next, so the new game starts only after the top ten has
    // been closed too.
    ExpectNewGameAtNextTick();
}

TEST_F(GameOverDialog, TheStoredNameIsCutOrMadeAnonymousAndRemembered) {
    struct Case {
        const char* name;
        std::string typed;
        std::string stored;
    };
    // The edit field takes 50 characters but a stored name keeps 25, so thirty typed letters lose
    // their last five. Markup is kept as plain characters.
    const Case cases[] = {
        {"thirty characters", std::string(30, 'n'), std::string(25, 'n')},
        {"nothing typed", "", "Anonymous"},
        {"markup, as typed", "<b>x", "<b>x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the clearing, names from earlier rounds would remain and the comparison with a
        // single name would fail.
        game().scores.Clear();
        EndGame(700);
        app.Key(vk::End);
        // Fifty is the field's limit, so this empties it whatever name the previous round left
        // behind; further presses on an empty field change nothing.
        for (int i = 0; i < 50; ++i)
            Backspace();
        Type(c.typed);
        app.Key(vk::Return);
        EXPECT_EQ(ScoredNames(), std::vector<std::string>{c.stored});
        EXPECT_EQ(game().playerName, c.stored);
        // This closes the top ten that Enter opened, so the next round can end the game again.
        app.Key(vk::Escape);
        ASSERT_EQ(app.current(), g_battleField);
    }
}

TEST_F(GameOverDialog, AVeryHighScoreIsStoredWithItsFirstEightCharacters) {
    // The score has nine digits, and keeping the first eight drops the last one: 500000001 is
    // stored as 50000000, a tenth of its size, not a rounded value.
    EndGame(500000001);
    app.Key(vk::Return);
    const std::vector<RankedRecord> best = BestOfMode(game().scores, kCode, 1);
    ASSERT_EQ(best.size(), 1u);
    EXPECT_EQ(best[0].score, 50000000);
}

TEST_F(GameOverDialog, EscInTheNameEntryStoresNothingAndStillStartsANewGame) {
    ClosingSpy spy(&app.window());
    spy.ShowModal(&g_screenHolder);
    game().score = 1520;
    game().GameOver();
    ASSERT_NE(dialog().nameEdit, nullptr);
    Type("Someone");
    app.Key(vk::Escape);
    ASSERT_EQ(spy.closes.size(), 1u);
    EXPECT_EQ(spy.closes[0], std::make_pair<OEngine*>(g_gameOverWnd, 1));
    // Control returns to the screen below the dialog, with no top ten in between as there is after
    // Enter.
    EXPECT_EQ(app.current(), &spy);
    EXPECT_TRUE(game().scores.records.empty());
    EXPECT_EQ(dialog().nameEdit, nullptr);
    spy.Close(0);
    ExpectNewGameAtNextTick();
}

// Its own runs: the window closes, which the fixture's run must not.
TEST(GameOverDialogClosing, TheWindowClosedDuringTheNameEntryKeepsTheScoreOnce) {
    // The score must be written whether or not autosave is on, so both settings get a complete run
    // of their own.
    for (const bool autosave : {false, true}) {
        SCOPED_TRACE(autosave);
        AppHarness run;
        ASSERT_TRUE(run.StartGame());
        run.Tick();
        BattleField& field = run.game();
        field.autosave = autosave;
        field.gameKind = kKind;
        field.level = kLevel;
        field.scores.Clear();
        field.score = 1520;
        field.GameOver();
        ASSERT_NE(g_gameOverWnd->nameEdit, nullptr);
        for (const char c : std::string("Ada"))
            run.Char(c);
        // The letters went in before the offered name, so the expected text is read from the
        // field. It has to be copied before the shutdown, which ends the dialog.
        const std::string typed = g_gameOverWnd->nameEdit->text;
        run.Shutdown();

        OConfig data;
        ASSERT_TRUE(gametest::ReadPlayerData(data));
        TScoresTable table;
        table.LoadFromText(data.GetString("Game.Scores.Table", ""));
        const std::vector<RankedRecord> best = BestOfMode(table, kCode, 10);
        ASSERT_FALSE(best.empty());
        EXPECT_EQ(best[0].record->name, typed);
        EXPECT_EQ(best[0].score, 1520);
        // The finished game is not kept, so the next start does not end it
        // again and ask for the same score's name a second time.
        EXPECT_EQ(data.GetString("savedgame", "missing"), "");
    }
}

TEST_F(GameOverDialog, EachShowingDecidesItsVariantAnew) {
    EndGame(300);
    ASSERT_NE(dialog().nameEdit, nullptr);
    app.Key(vk::Escape);
    // Esc stored nothing, so the table is still empty and the later 300 earns a place again. The
    // zero in between shows that controls and picture frame do not carry over from one showing to
    // the next.
    EndGame(0);
    EXPECT_EQ(dialog().nameEdit, nullptr);
    EXPECT_EQ(dialog().prompt, nullptr);
    EXPECT_EQ(dialog().picture->currentFrame, 0);
    app.Key(vk::Escape);
    EndGame(300);
    EXPECT_NE(dialog().nameEdit, nullptr);
    EXPECT_EQ(dialog().picture->currentFrame, 1);
}

} // namespace

/*
 * Exercises the stack of modal screens: showing one puts it over the holder's current screen, and
 * closing it returns to the one below. The screens log the mouse moves and close reports they
 * receive, and the window records what is presented, so the tests can check the order of
 * repainting, mouse move and report. Several tests show or close screens from inside the close
 * report, when the stack must already be consistent.
 */
#include "framework/screen/OEngine.h"
#include "framework/screen/ScreenHolder.h"
#include "support/ScreenWindow.h"
#include "support/SpriteFixtures.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// A screen that logs the calls the stack makes on it.
class LoggingScreen : public OEngine {
public:
    LoggingScreen(OWindow* hostWindow, std::vector<std::string>* eventLog, std::string label, int w)
        : OEngine(hostWindow, 0, 0, w, 40), log(eventLog), name(std::move(label)) {
        drawMode = DrawMode::Dirty;
    }
    OClipControl* OnMouseMove(int pointX, int pointY) override {
        // The top left pixel serves as the sign of a repaint, so this holds only while no sprite
        // covers that corner.
        const bool repainted = backBuffer && backBuffer->PixelAt(0, 0) == backgroundColor;
        log->push_back(name + " move " + std::to_string(pointX) + "," + std::to_string(pointY) +
                       (repainted ? " after repaint" : " before repaint"));
        return OEngine::OnMouseMove(pointX, pointY);
    }
    void OnChildClosed(OEngine* child, int result) override {
        // The cast is valid because the screens shown in these tests are all LoggingScreens.
        log->push_back(name + " child closed " + static_cast<LoggingScreen*>(child)->name + " " +
                       std::to_string(result));
        // The report is logged before the handler runs, so calls the handler causes appear after
        // it in the log.
        if (onChildClosed)
            onChildClosed(child);
    }
    std::vector<std::string>* log;
    std::string name;
    std::function<void(OEngine*)> onChildClosed;
};

class ModalTest : public ::testing::Test {
protected:
    test_support::ScreenWindow window;
    ScreenHolder holder;
    std::vector<std::string> log;
    // The screens keep pointers to the window and the log, so they are declared after both and
    // destroyed before them.
    LoggingScreen game{window.get(), &log, "G", 60};
    LoggingScreen dialog{window.get(), &log, "D", 30};
    LoggingScreen other{window.get(), &log, "E", 20};

    // Leaves the game as the bottom screen, then empties the log and the presents so that a test
    // sees just its own effects. The cursor set here is the 7,9 in the expected moves.
    void SetUp() override {
        game.backgroundColor = 0x112233;
        window.SetCursor(7, 9);
        game.ShowModal(&holder);
        log.clear();
        window.TakePresents();
    }
};

TEST_F(ModalTest, ShowingStacksOverTheCurrentScreenAndPaintsWhole) {
    dialog.SetRect(15, 5, 30, 40);
    dialog.ShowModal(&holder);
    EXPECT_EQ(holder.current, &dialog);
    EXPECT_EQ(dialog.below, &game);
    EXPECT_EQ(dialog.holder, &holder);
    EXPECT_TRUE(game.skipNextDraw);
    ASSERT_TRUE(dialog.backBuffer);
    EXPECT_EQ(dialog.backBuffer->Width(), 30);
    EXPECT_EQ(window.TakePresents(), (std::vector<test_support::Presented>{{15, 5, 30, 40}}));
    // The move carries the cursor position as set, not shifted by the dialog's corner at 15, 5.
    EXPECT_EQ(log, (std::vector<std::string>{"D move 7,9 after repaint"}));
}

TEST_F(ModalTest, ClosingRepaintsTheScreenBelowMovesTheMouseThenReports) {
    dialog.ShowModal(&holder);
    // Wipes the game's buffer to white, so its corner can match the background colour again only
    // if the close really repaints it.
    game.backBuffer->fillColor = 0xFFFFFF;
    game.backBuffer->Fill(nullptr);
    log.clear();
    window.TakePresents();

    dialog.Close(1);
    EXPECT_EQ(holder.current, &game);
    EXPECT_EQ(log, (std::vector<std::string>{"G move 7,9 after repaint", "G child closed D 1"}));
    EXPECT_EQ(window.TakePresents(), (std::vector<test_support::Presented>{{0, 0, 60, 40}}));
    EXPECT_FALSE(dialog.backBuffer);
    EXPECT_EQ(dialog.below, nullptr);
    EXPECT_EQ(dialog.holder, nullptr);
    EXPECT_TRUE(dialog.skipNextDraw);

    log.clear();
    dialog.Close(0);
    EXPECT_TRUE(log.empty()) << "a second close calls nothing";
    EXPECT_EQ(holder.current, &game);
}

TEST_F(ModalTest, SkippedDrawsCarryOverToTheNextTick) {
    OClip* sprite = test_support::MakeFrameClip(1).release();
    game.AddClip(sprite);
    dialog.ShowModal(&holder);
    dialog.Close(0);
    window.TakePresents();

    // The move falls in a tick whose drawing is skipped. It must not be lost: the second tick has
    // to find and present it.
    sprite->x = 5;
    game.Tick(30);
    EXPECT_TRUE(window.TakePresents().empty()) << "the close has just repainted it";
    game.Tick(30);
    EXPECT_FALSE(window.TakePresents().empty());

    dialog.ShowModal(&holder);
    window.TakePresents();
    dialog.Tick(30);
    EXPECT_FALSE(dialog.skipNextDraw);
    EXPECT_TRUE(window.TakePresents().empty()) << "carried from the close into the next show";
}

TEST_F(ModalTest, AHandlerMayShowAnotherDialogFromChildClosed) {
    // By the time of the report the dialog must be off the stack, or the new screen would be
    // placed over a closed one instead of over the game.
    game.onChildClosed = [&](OEngine*) { other.ShowModal(&holder); };
    dialog.ShowModal(&holder);
    dialog.Close(0);
    EXPECT_EQ(holder.current, &other);
    EXPECT_EQ(other.below, &game);
    EXPECT_EQ(dialog.below, nullptr);

    // With the handler still in place, closing this screen would show it again at once.
    game.onChildClosed = nullptr;
    other.Close(1);
    EXPECT_EQ(holder.current, &game);
}

TEST_F(ModalTest, AHandlerMayShowTheClosedDialogAgain) {
    int shown = 0;
    game.onChildClosed = [&](OEngine* child) {
        // Shows the dialog again for the first report only; otherwise no close could get rid of
        // it.
        if (shown++ == 0)
            child->ShowModal(&holder);
    };
    dialog.ShowModal(&holder);
    dialog.Close(0);
    EXPECT_EQ(holder.current, &dialog);
    EXPECT_EQ(dialog.below, &game);
    EXPECT_EQ(dialog.holder, &holder);
    EXPECT_TRUE(dialog.backBuffer);
}

TEST_F(ModalTest, ACloseFromInsideTheHandlerDoesNotReportTwice) {
    // The inner close finds the dialog already closed, so the log holds one report, with the outer
    // result 0 and not 5.
    game.onChildClosed = [&](OEngine* child) { child->Close(5); };
    dialog.ShowModal(&holder);
    dialog.Close(0);
    EXPECT_EQ(log, (std::vector<std::string>{"D move 7,9 after repaint", "G move 7,9 after repaint",
                                             "G child closed D 0"}));
}

TEST_F(ModalTest, ShowingAScreenThatIsAlreadyShownDoesNothing) {
    dialog.ShowModal(&holder);
    log.clear();
    game.ShowModal(&holder);
    dialog.ShowModal(&holder);
    EXPECT_EQ(holder.current, &dialog);
    EXPECT_EQ(dialog.below, &game);
    EXPECT_EQ(game.below, nullptr);
    EXPECT_TRUE(log.empty());
    // Had the game been stacked again over the dialog, the two would point at each other and a
    // walk down the chain would not end.
    game.RedrawBelow();
    dialog.RedrawBelow();
}

TEST_F(ModalTest, NestedDialogsCloseBackDownTheChain) {
    dialog.ShowModal(&holder);
    other.ShowModal(&holder);
    EXPECT_EQ(other.below, &dialog);
    window.TakePresents();
    // Repaints the game and then the dialog, but not the calling screen, whose width of 20 is
    // missing from the presents.
    other.RedrawBelow();
    EXPECT_EQ(window.TakePresents(),
              (std::vector<test_support::Presented>{{0, 0, 60, 40}, {0, 0, 30, 40}}))
        << "from the lowest screen up";
    other.Close(2);
    EXPECT_EQ(holder.current, &dialog);
    dialog.Close(3);
    EXPECT_EQ(holder.current, &game);
    EXPECT_EQ(log.back(), "G child closed D 3");
}

TEST_F(ModalTest, ShowingWithoutAHolderOnlyMakesTheBackBuffer) {
    other.ShowModal(nullptr);
    EXPECT_TRUE(other.backBuffer);
    EXPECT_EQ(holder.current, &game);
    EXPECT_EQ(other.below, nullptr);
    other.Close(0);
    EXPECT_FALSE(other.backBuffer);
    // Without a holder there is neither a mouse move on showing nor a report on closing.
    EXPECT_TRUE(log.empty());
}

} // namespace

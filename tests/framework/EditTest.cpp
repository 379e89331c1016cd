/*
 * Drives a text field through the screen that holds it and checks its text, caret, scrolling and
 * layers, on a headless platform whose fonts record what they draw. The fixture places one focused
 * field on a small screen; the tests send characters and keys to the screen, which hands them to
 * the focused field, and then read the field's state. Typing, pasting and the arrow keys all work
 * on one caret index and one first visible character. The blink clock and the text style are
 * global, so setup resets them before each test. The last test does without the fixture and covers
 * loading from an archive.
 */
#include "framework/controls/OClipEdit.h"
#include "framework/image/TextStyle.h"
#include "framework/screen/OEngine.h"
#include "framework/writers/ClipArchiveWriter.h"
#include "platform/Keys.h"
#include "support/ScreenWindow.h"
#include "support/SpriteFixtures.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace vk = platform::vk;
constexpr int kBackspace = 8; // the character Backspace types

// The headless font advances every character of a 10 pt font by 6 pixels;
// the text area is 60 pixels wide, so ten characters fit.
constexpr int kAdvance = 6;

// The window stands before the screen because the screen is built from it; members are built in
// declaration order and destroyed in reverse.
class EditTest : public ::testing::Test {
protected:
    test_support::ScreenWindow window;
    OEngine screen{window.get(), 0, 0, 300, 100};
    OClipEdit* edit = nullptr;

    void SetUp() override {
        // The clock is global and outlives a field, so time left over from an earlier test would
        // make the first blink come early.
        ResetCaretBlinkTime();
        // Other drawers leave their own style behind in the shared one.
        g_textStyle.textColor = 0x000000;
        g_textStyle.backColor = 0xFFFFFF;
        g_textStyle.flags = 0;
        g_textStyle.sizePt = 10;
        auto frame = test_support::MakeStateClip({1, 1, 1}, 100, 20);
        edit = new OClipEdit();
        edit->CopyFrom(frame.get(), 0);
        edit->x = 20;
        edit->y = 30;
        edit->textX = 4;
        edit->textY = 2;
        // With textX at 4 this gives the 60 pixels that the expected scroll values rest on.
        // CopyFrom writes the area too, so the assignment has to come after it.
        edit->areaRight = 64;
        edit->maxLength = 50;
        edit->SetFrame(0, 0);
        screen.AddControl(edit);
        // Must follow the geometry above, since the text layer takes its place and size from it:
        // 64 - 4 gives its width of 60.
        edit->RenderText();
        // Focus adds the caret as the third layer, and without it the screen would pass no keys to
        // the field.
        edit->SetFocus(true);
    }

    void Type(const std::string& text) {
        for (char c : text)
            screen.OnChar(c, 0);
    }
    void Key(int vk, int times = 1) {
        for (int i = 0; i < times; ++i)
            screen.OnKeyDown(vk, 0);
    }
    // Counted from the field's own left edge, so a caret before the first character reads 4, not
    // 20 + 4.
    int CaretX() const { return edit->caretLayer->offsetX; }
    const std::string& LastDrawn() const { return window.fake.fonts.drawn().back().text; }
};

TEST_F(EditTest, AcceptsPrintableAsciiUpToTheMaximumLength) {
    edit->maxLength = 5;
    Type("ab");
    // Values next to both ends of the accepted range 32 to 127, a negative one such as a signed
    // char can produce, and two control characters. None of them may use up one of the five
    // places.
    for (int ch : {31, 128, 255, -23, 9, 13})
        screen.OnChar(ch, 0);
    screen.OnChar(32, 0);
    screen.OnChar(127, 0);
    EXPECT_EQ(edit->text, std::string("ab \x7F"));
    Type("xyz");
    // Four characters were held, so only the first of the three still fits. The hex escape ends
    // before the x because x is no hex digit; a letter from a to f there would be read as part of
    // it.
    EXPECT_EQ(edit->text, std::string("ab \x7Fx"));
    EXPECT_EQ(edit->caret, 5);

    // Set by hand to have a known start: the field clears this flag when it wants to be painted
    // again.
    edit->drawnRecord.wasVisible = true;
    screen.OnChar('q', 0);
    EXPECT_EQ(edit->text.size(), 5u);
    EXPECT_FALSE(edit->drawnRecord.wasVisible) << "a refused character still redraws";
}

TEST_F(EditTest, InsertsAtTheCaretAndDrawsTheTextIntoItsLayer) {
    Type("held");
    // Two steps back from 4 put the caret at 2, and each inserted letter carries it one further,
    // so it ends at 4.
    Key(vk::Left, 2);
    Type("LL");
    EXPECT_EQ(edit->text, "heLLld");
    EXPECT_EQ(edit->caret, 4);
    EXPECT_EQ(CaretX(), 4 + 4 * kAdvance);
    EXPECT_EQ(edit->caretLayer->offsetY, 2 + 3);
    EXPECT_EQ(LastDrawn(), "heLLld");
    EXPECT_EQ(edit->textLayer->offsetX, 4);
    EXPECT_EQ(edit->textLayer->Width(), 60);
    // The picture is 20 pixels high and the text starts at 2, which leaves 18.
    EXPECT_EQ(edit->textLayer->Height(), 18);
    // A key equal to the fill lets the field's picture show through wherever no character is
    // drawn. The style's back colour has to match it, or the cells around the characters would
    // cover the picture.
    EXPECT_EQ(edit->textLayer->colorKey, edit->textLayer->fillColor);
    EXPECT_EQ(g_textStyle.backColor, edit->textLayer->fillColor);
    ASSERT_EQ(edit->layers.size(), 3u);
    EXPECT_EQ(edit->layers[1], edit->textLayer.get());
    EXPECT_EQ(edit->layers[2], edit->caretLayer.get());
}

TEST_F(EditTest, TypingPastTheAreaScrollsByWholeCharacters) {
    const struct { int typed, firstVisible; } cases[] = {{10, 0}, {11, 1}, {12, 2}, {20, 10}};
    std::string typed;
    for (const auto& c : cases) {
        // Only the missing characters are added, so the text and scroll position carry over from
        // one case to the next.
        while (static_cast<int>(typed.size()) < c.typed) {
            typed.push_back(static_cast<char>('a' + typed.size()));
            screen.OnChar(typed.back(), 0);
        }
        EXPECT_EQ(edit->firstVisible, c.firstVisible) << c.typed;
        // 11 typed with 1 hidden leaves 10 in view, just as 20 with 10 hidden does, so the caret
        // stays at 4 + 60 = 64.
        EXPECT_EQ(CaretX(), 4 + 10 * kAdvance) << c.typed;
        EXPECT_EQ(LastDrawn(), typed.substr(c.firstVisible)) << c.typed;
    }
}

TEST_F(EditTest, HomeAndEndShowEitherEndOfALongText) {
    Type("abcdefghijklmnopqrst");
    Key(vk::Home);
    EXPECT_EQ(edit->caret, 0);
    EXPECT_EQ(edit->firstVisible, 0);
    EXPECT_EQ(CaretX(), 4);
    Key(vk::End);
    EXPECT_EQ(edit->caret, 20);
    EXPECT_EQ(edit->firstVisible, 9) << "one before the first start that fits";
    // From index 9 there are 11 characters, or 66 pixels, so the caret stands at 70. Typing the
    // same text left the first visible character at 10 instead.
    EXPECT_EQ(CaretX(), 4 + 11 * kAdvance);
    EXPECT_EQ(LastDrawn(), "jklmnopqrst");
}

TEST_F(EditTest, ArrowsMoveTheCaretAndScrollAtTheEdges) {
    Type("abcdefghijklmnop");
    Key(vk::Home);
    // The eleventh press finds the caret at 10, which still fits, and then moves it to 11. The
    // twelfth finds it at 11, scrolls by one and moves it to 12.
    Key(vk::Right, 11);
    EXPECT_EQ(edit->caret, 11);
    EXPECT_EQ(edit->firstVisible, 0) << "the test comes before the move";
    Key(vk::Right);
    EXPECT_EQ(edit->caret, 12);
    EXPECT_EQ(edit->firstVisible, 1);
    // Only four of these ten presses have a character left to pass: 12 + 4 = 16.
    Key(vk::Right, 10);
    EXPECT_EQ(edit->caret, 16);
    Key(vk::Left, 15);
    EXPECT_EQ(edit->caret, 1);
    EXPECT_EQ(edit->firstVisible, 1);
    Key(vk::Left);
    EXPECT_EQ(edit->caret, 0);
    EXPECT_EQ(edit->firstVisible, 0) << "scrolled back at the first shown character";
    Key(vk::Left);
    EXPECT_EQ(edit->caret, 0);
}

TEST_F(EditTest, BackspaceAndDeleteRemoveAroundTheCaret) {
    // The same code arrives once as a key and once as a character; on an empty text neither may
    // remove anything.
    Key(kBackspace);
    screen.OnChar(kBackspace, 0);
    EXPECT_TRUE(edit->text.empty());

    Type("abcd");
    screen.OnChar(kBackspace, 0);
    EXPECT_EQ(edit->text, "abc");
    EXPECT_EQ(edit->caret, 3);
    Key(vk::Delete);
    EXPECT_EQ(edit->text, "abc") << "nothing after the caret";

    Key(vk::Left, 2);
    // Delete takes the character after the caret, so neither the caret's index nor its place may
    // change.
    const int caretX = CaretX();
    Key(vk::Delete);
    EXPECT_EQ(edit->text, "ac");
    EXPECT_EQ(edit->caret, 1);
    EXPECT_EQ(CaretX(), caretX) << "the caret layer stays";
    Key(vk::Home);
    screen.OnChar(kBackspace, 0);
    EXPECT_EQ(edit->text, "ac");
}

TEST_F(EditTest, BackspaceOnAScrolledTextKeepsTheCaretInView) {
    Type("abcdefghijklmnopqrst");
    screen.OnChar(kBackspace, 0);
    EXPECT_EQ(edit->caret, 19);
    // The view follows the same rule as the End key: with 19 characters a start at 9 would just
    // fit, and the field starts one earlier.
    EXPECT_EQ(edit->firstVisible, 8);
}

TEST_F(EditTest, PastedTextIsTypedCharacterByCharacter) {
    Type("<>");
    Key(vk::Left);
    window.SetClipboard("abc");
    screen.OnKeyDown('V', platform::ModCtrl);
    EXPECT_EQ(edit->text, "<abc>");
    EXPECT_EQ(edit->caret, 4);

    // Raised well above the 104 characters expected, so that the cut from 150 to 99 comes from the
    // paste itself and not from the field's maximum length.
    edit->maxLength = 255;
    window.SetClipboard(std::string(150, 'z'));
    screen.OnKeyDown(vk::Insert, platform::ModShift);
    EXPECT_EQ(edit->text.size(), 5u + 99u);
}

TEST_F(EditTest, TheCaretBlinksOnASharedClock) {
    const int textColor = edit->style.textColor;
    const int backColor = edit->style.backColor;
    ASSERT_EQ(edit->caretLayer->fillColor, textColor);
    for (int tick = 0; tick < 10; ++tick)
        edit->Tick(30);
    EXPECT_EQ(edit->caretLayer->fillColor, textColor) << "300 ms is not more than 300";
    edit->drawnRecord.wasVisible = true;
    // The eleventh tick brings the clock to 330, which flips the caret and sets the clock back to
    // 0 without keeping the extra 30.
    edit->Tick(30);
    EXPECT_EQ(edit->caretLayer->fillColor, backColor);
    EXPECT_EQ(edit->caretLayer->PixelAt(0, 0), backColor);
    EXPECT_EQ(edit->caretLayer->colorKey, backColor) << "fully transparent in this phase";
    EXPECT_FALSE(edit->drawnRecord.wasVisible);
    EXPECT_EQ(g_caretBlinkTime, 0);

    OClipEdit other;
    // The two fields take turns, so the eleventh tick, which passes 300, is again one of edit's.
    // With a clock of its own edit would have gathered only 180 ms and its caret would still be
    // hidden.
    for (int tick = 0; tick < 6; ++tick) {
        edit->Tick(30);
        other.Tick(30);
    }
    EXPECT_EQ(edit->caretLayer->fillColor, textColor) << "two fields feed one clock";
}

TEST_F(EditTest, FocusShowsTheCaretAtTheStartWithoutRedrawingTheText) {
    Type("abcdefghijklmnopqrst");
    // Counted after the typing, so a redraw caused by the click would raise the number.
    const std::size_t draws = window.fake.fonts.drawn().size();
    edit->OnLButtonDown(25, 35);
    EXPECT_EQ(edit->caret, 0);
    EXPECT_EQ(edit->firstVisible, 0);
    EXPECT_EQ(CaretX(), 4);
    EXPECT_EQ(window.fake.fonts.drawn().size(), draws);
    EXPECT_EQ(edit->layers.size(), 3u);

    // This point lies outside the field, which spans 20 to 120 and 30 to 50, so the field loses
    // the focus and its caret layer.
    screen.OnLButtonDown(250, 90);
    EXPECT_FALSE(edit->focused);
    EXPECT_EQ(edit->layers.size(), 2u);
    screen.OnKeyDown(vk::End, 0);
    EXPECT_EQ(edit->caret, 0) << "keys reach focused fields only";
}

TEST_F(EditTest, PointerLooksAndClicksNeverFireTheScreen) {
    edit->OnMouseMove(30, 35, false);
    // State 2 is the highlight, 0 the plain look and 1 the pressed look.
    EXPECT_EQ(edit->currentState, 2);
    edit->OnMouseMove(30, 35, true);
    EXPECT_EQ(edit->currentState, 0) << "no highlight while the button is held";
    EXPECT_TRUE(edit->OnLButtonDown(120, 50)) << "edges inclusive";
    EXPECT_EQ(edit->currentState, 1);
    EXPECT_FALSE(edit->pressed);
    edit->pixelHitTest = true;
    EXPECT_TRUE(edit->OnLButtonUp(30, 35)) << "never the pixel test";
    edit->visible = false;
    EXPECT_FALSE(edit->OnMouseMove(30, 35, false));
}

TEST_F(EditTest, TabFromTheFieldHighlightsTheNextButtonWithoutFocusingIt) {
    auto button = test_support::MakeStateClip<OClipButton>({1, 1, 1}, 30, 20);
    // The smart pointer has to let go before the screen takes the button; otherwise it would
    // delete the button at the end of this test while the screen still listed it.
    OClipButton* next = button.release();
    screen.AddControl(next);
    screen.OnKeyDown(vk::Tab, 0);
    EXPECT_FALSE(edit->focused);
    EXPECT_EQ(edit->layers.size(), 2u) << "the caret is gone";
    EXPECT_EQ(next->currentState, ButtonState::Highlighted);
    EXPECT_FALSE(next->focused);
    screen.OnKeyDown(vk::Tab, 0);
    EXPECT_FALSE(edit->focused) << "nothing holds the focus any more";
}

TEST_F(EditTest, TypedTextReachesTheScreenInTheDirtyRedraw) {
    screen.drawMode = DrawMode::Dirty;
    screen.backgroundColor = 0x0000FF;
    screen.ShowModal(nullptr);
    screen.Tick(30);
    // The headless font draws a character as a box of the text colour inside
    // its cell; the field's picture is state 0's colour.
    const int textX = 20 + 4 + 3;
    const int textY = 30 + 2 + 6;
    // Read while the field is still empty. The same pixel must return to this value after the
    // backspace, which shows that the erased character was painted over with the field's picture.
    const int picture = screen.backBuffer->PixelAt(textX, textY);
    Type("W");
    screen.Tick(30);
    EXPECT_EQ(screen.backBuffer->PixelAt(textX, textY), edit->style.textColor);
    screen.OnChar(kBackspace, 0);
    screen.Tick(30);
    EXPECT_EQ(screen.backBuffer->PixelAt(textX, textY), picture);
}

TEST(EditLoad, TheTextAreaFillsTheLoadedPictureAndTheTextLayerStays) {
    test_support::ScreenWindow window;
    ClipArchiveContents contents;
    ClipPicture frame;
    frame.width = 90;
    frame.height = 24;
    frame.pixels.assign(90 * 24 * 3, 0x80);
    contents.pictures = {frame};
    // Three states of one frame each, all of them using picture 0.
    contents.blocks = {{ClipFrame{0}}, {ClipFrame{0}}, {ClipFrame{0}}};
    std::string error;
    ASSERT_TRUE(SaveClipArchive(contents, "edit.clp", error)) << error;

    OClipEdit edit;
    ASSERT_TRUE(edit.Load("edit.clp"));
    EXPECT_EQ(edit.stateCount, 3);
    EXPECT_EQ(edit.areaRight, 90);
    EXPECT_EQ(edit.areaBottom, 24);
    ASSERT_EQ(edit.layers.size(), 2u);
    EXPECT_EQ(edit.layers[1], edit.textLayer.get());

    OClipEdit missing;
    EXPECT_FALSE(missing.Load("no-such.clp"));
    EXPECT_EQ(missing.areaRight, 0);
    ASSERT_EQ(missing.layers.size(), 2u) << "the text layer even when the load failed";
    EXPECT_EQ(missing.layers[1], missing.textLayer.get());

    OClipEdit copy;
    copy.CopyFrom(&edit, 0);
    EXPECT_EQ(copy.areaRight, 90);
    // The first entry is compared with itself, so what this checks is that there are two layers
    // and that the second is the copy's own text layer, not the one of edit.
    EXPECT_EQ(copy.layers, (std::vector<OBitmap*>{copy.layers[0], copy.textLayer.get()}));
    std::remove("edit.clp");
}

} // namespace

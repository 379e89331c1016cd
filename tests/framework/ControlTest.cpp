/*
 * Exercises buttons and check boxes first alone and then through the screen that routes input to
 * them. Alone, a control answers whether a point hits it and changes its state to match pointer
 * and button. Through the screen, a window point becomes a screen-local one, visible controls see
 * the event, and a release turns an earlier press into a click. Keys, characters and pasted text
 * go to focused controls, which a logging probe records. Clicks depend on order: a press sets
 * flags on the controls it hits, and the next release clears them wherever it lands.
 */
#include "framework/controls/OClipButton.h"
#include "framework/controls/OClipCheckBox.h"
#include "framework/screen/OEngine.h"
#include "platform/Keys.h"
#include "support/ScreenWindow.h"
#include "support/SpriteFixtures.h"

#include <gtest/gtest.h>
#include <string>

using test_support::MakeStateClip;
using test_support::SolidImage;

namespace {

constexpr int kShift = platform::ModShift;
constexpr int kCtrl = platform::ModCtrl;

// A 40 x 20 sprite of `states` states at (10, 10).
template <class Control>
std::unique_ptr<Control> MakeControl(int states, double x = 10, double y = 10) {
    // One frame per state, so the state number alone tells which look is shown.
    auto control = MakeStateClip<Control>(std::vector<int>(states, 1), 40, 20);
    control->x = x;
    control->y = y;
    control->SetFrame(0, 0);
    return control;
}

TEST(ControlHitTest, BoxIncludesTheRightAndBottomEdges) {
    auto button = MakeControl<OClipButton>(3);
    // A box at 10 with width 40 answers from 10 to 50 inclusive, one pixel more than the image
    // covers; the same holds for 10 to 30 vertically.
    const struct {
        int x, y;
        bool hit;
    } cases[] = {{10, 10, true}, {50, 30, true}, {51, 30, false}, {50, 31, false},
                 {9, 20, false}, {30, 9, false}, {30, 20, true}};
    for (const auto& c : cases)
        EXPECT_EQ(button->OnLButtonDown(c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(ControlHitTest, PixelTestSkipsKeyedPixelsAndPointsOutsideTheImage) {
    OClipButton button;
    OBitmap* image = SolidImage(20, 10, 0xFF00FF, 5, 0);
    // Pixels take three bytes, so this changes the first byte of pixel 3 in row 4 and makes it
    // differ from the key colour.
    image->Row(4)[3 * 3] = 0;
    image->colorKey = 0xFF00FF;
    button.AddFrame(image);
    button.pixelHitTest = true;
    // The image sits 5 pixels to the right, so x 8 is image column 3 and x 9 is column 4. An x of
    // 2 would be column -3, which has to be turned away before any pixel is read.
    EXPECT_TRUE(button.OnMouseMove(5 + 3, 4, false)) << "an opaque pixel";
    EXPECT_FALSE(button.OnMouseMove(5 + 4, 4, false)) << "a keyed pixel";
    EXPECT_FALSE(button.OnMouseMove(2, 4, false)) << "in the box, left of the offset image";
    button.pixelHitTest = false;
    EXPECT_TRUE(button.OnMouseMove(2, 4, false));
}

TEST(ControlButton, LooksFollowThePointerAndTheButton) {
    auto button = MakeControl<OClipButton>(3);
    EXPECT_TRUE(button->OnMouseMove(20, 20, false));
    EXPECT_EQ(button->currentState, ButtonState::Highlighted);
    EXPECT_TRUE(button->OnLButtonDown(20, 20));
    EXPECT_EQ(button->currentState, ButtonState::Pressed);
    EXPECT_TRUE(button->pressed);
    // Dragging off changes only the look. The pressed flag stays set, which lets the button look
    // pressed again when the pointer returns.
    EXPECT_FALSE(button->OnMouseMove(100, 20, true));
    EXPECT_EQ(button->currentState, ButtonState::Normal);
    EXPECT_TRUE(button->OnMouseMove(20, 20, true));
    EXPECT_EQ(button->currentState, ButtonState::Pressed) << "back on while held";
    EXPECT_TRUE(button->OnLButtonUp(20, 20));
    EXPECT_EQ(button->currentState, ButtonState::Highlighted);
    EXPECT_FALSE(button->OnLButtonDown(100, 100));
    EXPECT_TRUE(button->pressed) << "a press elsewhere does not clear the flag";

    // A hidden button refuses the pointer and also drops back to its normal look, so it does not
    // reappear highlighted.
    button->visible = false;
    EXPECT_FALSE(button->OnMouseMove(20, 20, false));
    EXPECT_EQ(button->currentState, ButtonState::Normal);

    // With a single state there is no other look to switch to, and the button has to stay on state
    // 0.
    auto single = MakeControl<OClipButton>(1);
    single->OnMouseMove(20, 20, false);
    single->OnLButtonDown(20, 20);
    EXPECT_EQ(single->currentState, 0);
}

TEST(ControlCheckBox, TwoStateBoxTogglesOnEveryReleaseOverIt) {
    auto box = MakeControl<OClipCheckBox>(2);
    std::vector<int> shown;
    for (int click = 0; click < 3; ++click) {
        box->OnMouseMove(20, 20, false);
        box->OnLButtonDown(20, 20);
        // A check box does not record the press; it toggles on the release alone.
        EXPECT_FALSE(box->pressed);
        box->OnLButtonUp(20, 20);
        shown.push_back(box->currentState);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 0, 1}));
    // Three clicks left the box checked, so this release without a press unchecks it.
    EXPECT_TRUE(box->OnLButtonUp(20, 20)) << "also when the press began elsewhere";
    EXPECT_FALSE(box->checked);
    box->visible = false;
    EXPECT_TRUE(box->OnMouseMove(20, 20, false)) << "check boxes ignore visibility";
    EXPECT_FALSE(box->OnLButtonUp(100, 20));
}

TEST(ControlCheckBox, SixStateBoxShowsHighlightAndPressedLooks) {
    auto box = MakeControl<OClipCheckBox>(6);
    box->Check();
    box->OnMouseMove(20, 20, false);
    // The six states combine three looks with checked and unchecked, so the state shown depends on
    // both.
    EXPECT_EQ(box->currentState, CheckBoxState::HighlightedChecked);
    box->OnLButtonDown(20, 20);
    EXPECT_EQ(box->currentState, CheckBoxState::PressedChecked);
    // Moving while the button is held must not replace the pressed look with the highlighted one.
    box->OnMouseMove(21, 20, true);
    EXPECT_EQ(box->currentState, CheckBoxState::PressedChecked) << "held: kept";
    box->OnLButtonUp(20, 20);
    EXPECT_FALSE(box->checked);
    // The release toggles the value but keeps the pressed look; the next pointer move clears it.
    EXPECT_EQ(box->currentState, CheckBoxState::PressedUnchecked);
    box->OnMouseMove(100, 20, false);
    EXPECT_EQ(box->currentState, CheckBoxState::Unchecked);
    // Key code 0 is enough to toggle the box.
    box->OnKeyDown(0, 0);
    EXPECT_TRUE(box->checked);
}

// A control that takes the focus and logs what reaches it.
class Probe : public OClipControl {
public:
    Probe(std::vector<std::string>* eventLog, std::string label)
        : log(eventLog), name(std::move(label)) {
        // Gives the probe an image, as a sprite needs at least one frame to show.
        test_support::AddFrames(*this, 1);
    }
    void SetFocus(bool focus) override {
        // This override has to keep the flag itself, because the screen uses it to decide who
        // receives keys.
        focused = focus;
        log->push_back(name + (focus ? " focus" : " blur"));
    }
    int OnKeyDown(int vk, int) override {
        log->push_back(name + " key " + std::to_string(vk));
        return 0;
    }
    void OnChar(int ch, int modifiers) override {
        chars.push_back(static_cast<char>(ch));
        lastModifiers = modifiers;
    }
    std::vector<std::string>* log;
    std::string name;
    std::string chars;
    int lastModifiers = -1;
};

class ClickingScreen : public OEngine {
public:
    // The offset 100, 50 is not zero, so a missing conversion from window to screen coordinates
    // makes the tests fail.
    explicit ClickingScreen(OWindow* hostWindow) : OEngine(hostWindow, 100, 50, 300, 200) {}
    void OnControlClicked(OClipButton* control) override { clicked.push_back(control); }
    std::vector<OClipButton*> clicked;
};

class ControlRoutingTest : public ::testing::Test {
protected:
    test_support::ScreenWindow window;
    ClickingScreen screen{window.get()};
    // Declared after the screen and so destroyed before it; a probe must not log while the screen
    // is being torn down.
    std::vector<std::string> log;

    template <class Control>
    Control* Add(std::unique_ptr<Control> control) {
        // The pointer is released before the control is handed over, so the fixture no longer owns
        // it and must not delete it.
        Control* raw = control.release();
        screen.AddControl(raw);
        return raw;
    }
    OClipButton* AddButton(double x, double y) { return Add(MakeControl<OClipButton>(3, x, y)); }
    Probe* AddProbe(const std::string& name) { return Add(std::make_unique<Probe>(&log, name)); }
    // Window coordinates of a screen-local point.
    void Press(int x, int y) { screen.OnLButtonDown(screen.x + x, screen.y + y); }
    OClipControl* Release(int x, int y) { return screen.OnLButtonUp(screen.x + x, screen.y + y); }
};

TEST_F(ControlRoutingTest, EveryVisibleControlSeesEveryMouseEventInScreenPixels) {
    OClipButton* lower = AddButton(10, 10);
    OClipButton* upper = AddButton(30, 10);
    OClipButton* hidden = AddButton(30, 10);
    hidden->visible = false;
    // Local point 40, 15 lies in both boxes, 10 to 50 and 30 to 70. The hidden button comes later
    // in the list but is passed over, so the second one is the last to answer.
    EXPECT_EQ(screen.OnMouseMove(100 + 40, 50 + 15), upper) << "the last that answered";
    EXPECT_EQ(lower->currentState, ButtonState::Highlighted);
    EXPECT_EQ(upper->currentState, ButtonState::Highlighted);
    EXPECT_EQ(hidden->currentState, ButtonState::Normal);

    Press(40, 15);
    EXPECT_TRUE(screen.mouseDown);
    EXPECT_TRUE(lower->pressed);
    EXPECT_TRUE(upper->pressed);
    EXPECT_FALSE(hidden->pressed);
}

TEST_F(ControlRoutingTest, TheFirstPressedControlUnderTheReleaseFiresAndStopsTheScan) {
    OClipButton* lower = AddButton(10, 10);
    OClipButton* upper = AddButton(30, 10);
    Press(40, 15);
    // Both buttons were pressed, but the release goes through the list from the first one added
    // and ends at the first that fires.
    EXPECT_EQ(Release(40, 15), lower);
    EXPECT_FALSE(screen.mouseDown);
    EXPECT_EQ(screen.clicked, std::vector<OClipButton*>{lower});
    EXPECT_EQ(upper->currentState, ButtonState::Pressed) << "the scan stopped before it";
    // The flag is cleared even on a control the scan did not reach; otherwise a later release over
    // it would fire a click nobody made.
    EXPECT_FALSE(upper->pressed);
}

TEST_F(ControlRoutingTest, ReleaseOverAnotherControlFiresNothing) {
    OClipButton* a = AddButton(10, 10);
    OClipButton* b = AddButton(100, 10);
    Press(20, 20);
    // The result names the control under the release, so it is no proof of a click; that needs the
    // pressed flag as well.
    EXPECT_EQ(Release(110, 20), b) << "it answered, but was not pressed";
    EXPECT_TRUE(screen.clicked.empty());
    EXPECT_FALSE(a->pressed);
}

TEST_F(ControlRoutingTest, APressIsSpentByItsRelease) {
    // A button clicked once must not fire again for a release that follows
    // a press somewhere else.
    OClipButton* a = AddButton(10, 10);
    OClipButton* b = AddButton(100, 10);
    Press(20, 20);
    Release(20, 20);
    ASSERT_EQ(screen.clicked, std::vector<OClipButton*>{a});

    // First a press on empty ground, then one on the other button, each released over a button
    // that has already fired once.
    Press(200, 150);
    Release(20, 20);
    Press(110, 20);
    Release(20, 20);
    EXPECT_EQ(screen.clicked.size(), 1u);

    // Here the press hits the button but its release does not. The flag must go with that release,
    // or the last one below would count as a second click.
    Press(20, 20);
    Release(200, 150);
    Press(200, 150);
    Release(20, 20);
    EXPECT_EQ(screen.clicked.size(), 1u) << "a press dragged off and released elsewhere";
    EXPECT_FALSE(b->pressed);
}

TEST_F(ControlRoutingTest, CheckBoxesToggleWithoutFiringTheClickHandler) {
    auto* box = Add(MakeControl<OClipCheckBox>(2, 10, 10));
    Press(20, 20);
    // The box answers the release and toggles, but its pressed flag was not set, so no click is
    // reported.
    EXPECT_EQ(Release(20, 20), box);
    EXPECT_TRUE(box->checked);
    EXPECT_TRUE(screen.clicked.empty());
}

TEST_F(ControlRoutingTest, TabMovesTheFocusAlongTheListAndWraps) {
    Probe* first = AddProbe("a");
    AddProbe("b");
    Probe* third = AddProbe("c");
    first->SetFocus(true);
    // Setting the focus by hand has logged an entry of its own, which must not mix with those from
    // Tab.
    log.clear();
    screen.OnKeyDown(platform::vk::Tab, 0);
    // The old control loses the focus before the new one gains it, so two are not focused at once.
    EXPECT_EQ(log, (std::vector<std::string>{"a blur", "b focus"}));
    screen.OnKeyDown(platform::vk::Tab, 0);
    log.clear();
    EXPECT_TRUE(third->focused);
    // From the last control Tab goes back to the first.
    screen.OnKeyDown(platform::vk::Tab, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"c blur", "a focus"}));
    EXPECT_TRUE(first->focused);
}

TEST_F(ControlRoutingTest, KeysAndCharactersReachOnlyFocusedControls) {
    Probe* focused = AddProbe("a");
    Probe* other = AddProbe("b");
    // Set directly rather than through SetFocus, so the log holds nothing but the key.
    focused->focused = true;
    screen.OnKeyDown(platform::vk::Left, kShift);
    // A character above 127 may arrive as a negative signed char: -23 + 256 = 233, which is 0xE9.
    // It has to reach the control as that same byte.
    screen.OnChar(-23, kShift);
    EXPECT_EQ(log, (std::vector<std::string>{"a key 37"}));
    EXPECT_EQ(focused->chars, "\xE9");
    EXPECT_EQ(focused->lastModifiers, kShift);
    EXPECT_TRUE(other->chars.empty());
}

TEST_F(ControlRoutingTest, PasteTypesAtMost99CharactersIntoFocusedControls) {
    Probe* focused = AddProbe("a");
    Probe* other = AddProbe("b");
    focused->focused = true;
    std::string clipboard;
    // More than the limit of 99, with changing letters, so a wrong length or a shifted start would
    // show.
    for (int i = 0; i < 150; ++i)
        clipboard.push_back(static_cast<char>('A' + i % 26));
    // A byte above 127 inside the pasted part checks that such characters are neither dropped nor
    // altered.
    clipboard[3] = '\xE9';
    window.SetClipboard(clipboard);

    const struct {
        const char* name;
        int vk, modifiers;
        bool pastes;
    } cases[] = {
        {"Ctrl+V", 'V', kCtrl, true},
        {"Shift+Insert", platform::vk::Insert, kShift, true},
        {"Shift+Numpad 0", platform::vk::Numpad0, kShift, true},
        {"V alone", 'V', 0, false},
        {"Insert alone", platform::vk::Insert, 0, false},
    };
    for (const auto& c : cases) {
        focused->chars.clear();
        log.clear();
        screen.OnKeyDown(c.vk, c.modifiers);
        if (c.pastes) {
            EXPECT_EQ(focused->chars, clipboard.substr(0, 99)) << c.name;
            // Pasted characters arrive with modifiers 0 although Ctrl or Shift is held, so a
            // control does not take them for shortcuts.
            EXPECT_EQ(focused->lastModifiers, 0) << c.name;
            EXPECT_TRUE(log.empty()) << c.name << ": not passed on as a key";
        } else {
            EXPECT_TRUE(focused->chars.empty()) << c.name;
            // Without the right modifier the key goes on as an ordinary key, and only to the
            // focused probe, hence one entry.
            EXPECT_EQ(log.size(), 1u) << c.name;
        }
    }
    EXPECT_TRUE(other->chars.empty());

    // An empty clipboard must type nothing at all, not even a terminating zero.
    window.SetClipboard("");
    focused->chars.clear();
    screen.OnKeyDown('V', kCtrl);
    EXPECT_TRUE(focused->chars.empty());
}

} // namespace

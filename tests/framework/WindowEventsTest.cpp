/*
 * Checks which handler calls a window makes for the events it is sent. Tests queue events on the
 * headless display, at set times where timing matters, then call Run, which works through them
 * until a quit event or until the window closes. RecordingWindow notes its calls as text, such as
 * a name followed by its arguments, and the tests compare that list, order included. Since Run
 * blocks, everything has to be queued before it, with a quit event wherever nothing else ends the
 * loop.
 */
#include "platform/Keys.h"
#include "support/HeadlessWindowFixture.h"

#include <gtest/gtest.h>

namespace {

using test_support::HeadlessWindowFixture;
using test_support::RecordingWindow;

using platform::Event;
using platform::MouseButton;
namespace vk = platform::vk;
// The modifiers appear as a sum in the recorded text: Shift is 1, Ctrl 2 and Alt 4, so Ctrl+Alt
// reads as 6.
constexpr int kShift = platform::ModShift;
constexpr int kCtrl = platform::ModCtrl;
constexpr int kAlt = platform::ModAlt;

// An event with its delay. The delay counts from the clock reading taken just before the events
// are queued, so the table does not depend on where the clock starts.
struct Timed {
    std::uint32_t at; // ms after the loop starts
    Event event;
};

// One run of the loop: the events to send and the exact calls expected. An empty list of calls
// means that no handler may hear of the events.
struct Case {
    const char* name;
    std::vector<Timed> events;
    std::vector<std::string> calls;
    // Has a default so that rows can leave it out; one row sets it, to show that Alt+F4 then
    // closes without calling OnCloseRequest.
    bool closeConfirmed = false;
};

Timed at(std::uint32_t ms, Event event) {
    return {ms, event};
}
Timed now(Event event) {
    return {0, event};
}
Event left(int x, int y) {
    return Event::buttonDown(MouseButton::Left, x, y);
}
Event leftUp(int x, int y) {
    return Event::buttonUp(MouseButton::Left, x, y);
}

// Characters arrive as signed bytes, so 0xE9 is 233 - 256 = -23 and 0x80 is -128, while 0x7F stays
// 127. Once a close takes effect, later events go unreported, such as the release of F4 or the key
// sent after a desktop close.
const std::vector<Case>& cases() {
    // The double-click rows pin limits from both sides: a press 400 ms later and 2 pixels away
    // pairs up, while 500 ms or 3 pixels does not. A double click uses up its pair, so a third
    // press 200 ms after it counts as a plain press again. A right press in between also breaks
    // the pair.
    static const std::vector<Case> table = {
        {"mouse in client pixels",
         {now(Event::mouseMove(100, 200)), now(left(3, 4)), now(leftUp(5, 6)),
          now(Event::buttonDown(MouseButton::Right, 7, 8)),
          now(Event::buttonUp(MouseButton::Right, 9, 10))},
         {"MouseMove 100 200", "LButtonDown 3 4", "LButtonUp 5 6", "RButtonDown 7 8",
          "RButtonUp 9 10"}},
        {"characters are signed cp1252 bytes",
         {now(Event::typed(0xE9)), now(Event::typed('a', kShift)), now(Event::typed(0x80)),
          now(Event::typed(0x7F))},
         {"Char -23 0", "Char 97 1", "Char -128 0", "Char 127 0"}},
        {"Alt alone is key 18 down and up",
         {now(Event::keyDown(vk::Menu, kAlt)), now(Event::keyUp(vk::Menu))},
         {"KeyDown 18 4", "KeyUp 18 0"}},
        {"keys and characters with Alt belong to the system",
         {now(Event::keyDown(vk::Menu, kAlt)), now(Event::keyDown('V', kAlt)),
          now(Event::typed('v', kAlt)), now(Event::keyUp('V', kAlt)), now(Event::keyUp(vk::Menu))},
         {"KeyDown 18 4", "KeyUp 18 0"}},
        {"Ctrl+Alt (AltGr) keys and characters are ordinary",
         {now(Event::keyDown('E', kCtrl | kAlt)), now(Event::typed(0x80, kCtrl | kAlt)),
          now(Event::keyUp('E', kCtrl | kAlt))},
         {"KeyDown 69 6", "Char -128 6", "KeyUp 69 6"}},
        {"F10 opens no menu and reaches nobody",
         {now(Event::keyDown(vk::F10)), now(Event::keyUp(vk::F10))},
         {}},
        {"F keys without Alt are ordinary keys",
         {now(Event::keyDown(vk::F1 + 1)), now(Event::keyUp(vk::F1 + 1))},
         {"KeyDown 113 0", "KeyUp 113 0"}},
        {"Alt+F4 asks OnCloseRequest, which closes",
         {now(Event::keyDown(vk::Menu, kAlt)), now(Event::keyDown(vk::F4, kAlt)),
          now(Event::keyUp(vk::F4, kAlt))},
         {"KeyDown 18 4", "CloseRequest"}},
        {"Alt+F4 closes at once when confirmed",
         {now(Event::keyDown(vk::Menu, kAlt)), now(Event::keyDown(vk::F4, kAlt))},
         {"KeyDown 18 4"},
         true},
        {"Shift+Insert reaches the key handler with its modifier",
         {now(Event::keyDown(vk::Shift, kShift)), now(Event::keyDown(vk::Insert, kShift))},
         {"KeyDown 16 1", "KeyDown 45 1"}},
        {"a quick second press near the first is a double click",
         {at(0, left(10, 10)), at(50, leftUp(10, 10)), at(400, left(12, 8)), at(450, leftUp(12, 8)),
          at(600, left(12, 8))},
         {"LButtonDown 10 10", "LButtonUp 10 10", "LButtonDblClk 12 8", "LButtonUp 12 8",
          "LButtonDown 12 8"}},
        {"a second press after the double-click time is a press",
         {at(0, left(10, 10)), at(500, left(10, 10))},
         {"LButtonDown 10 10", "LButtonDown 10 10"}},
        {"a second press too far away is a press",
         {at(0, left(10, 10)), at(100, left(13, 10)), at(200, left(13, 13))},
         {"LButtonDown 10 10", "LButtonDown 13 10", "LButtonDown 13 13"}},
        {"a right press between breaks the double click",
         {at(0, left(10, 10)), at(50, Event::buttonDown(MouseButton::Right, 10, 10)),
          at(100, left(10, 10))},
         {"LButtonDown 10 10", "RButtonDown 10 10", "LButtonDown 10 10"}},
        {"window events",
         {now(Event::ofType(platform::EventType::Activate)),
          now(Event::ofType(platform::EventType::Size))},
         {"Activate", "Size"}},
        {"the desktop's close request closes without asking",
         {now(Event::ofType(platform::EventType::Close)), now(Event::keyDown('A'))},
         {}},
    };
    return table;
}

TEST(WindowEvents, EventsReachTheirHandlersWithTheirArguments) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so that an earlier press or a held key cannot affect the next
        // one.
        HeadlessWindowFixture f;
        ASSERT_TRUE(f.create());
        // Must be set before Run, which handles the whole queue in one go.
        f.window.closeConfirmed = c.closeConfirmed;
        const std::uint32_t start = f.fake.clock.milliseconds();
        for (const Timed& timed : c.events) {
            f.fake.display.postAt(start + timed.at, timed.event);
        }
        // Ends the run after the last event unless an event closed the window.
        f.fake.display.postAt(start + 10000, Event::quit(0));
        f.window.Run();
        EXPECT_EQ(f.window.eventCalls(), c.calls);
        // The window is destroyed exactly once, whether the quit event or a close ended the run.
        EXPECT_EQ(f.window.destroyed, 1);
    }
}

// For these four keys the key code is also the code of the control character, so one number serves
// for all three calls. Tab, for example, gives KeyDown 9, Char 9, KeyUp 9.
TEST(WindowEvents, KeysTypeTheirControlCharactersAfterTheKey) {
    for (int key : {vk::Back, vk::Tab, vk::Return, vk::Escape}) {
        SCOPED_TRACE(key);
        HeadlessWindowFixture f;
        ASSERT_TRUE(f.create());
        f.fake.display.pressKey(key);
        f.fake.display.post(Event::quit(0));
        f.window.Run();
        const std::string k = std::to_string(key);
        EXPECT_EQ(f.window.eventCalls(),
                  (std::vector<std::string>{"KeyDown " + k + " 0", "Char " + k + " 0",
                                            "KeyUp " + k + " 0"}));
    }
}

TEST(WindowEvents, AltF4ClosesEvenWhenTheCloseRequestDeclines) {
    // Records the request but does not close, so if the window closes anyway, that was not this
    // handler's doing.
    struct Declining : RecordingWindow {
        void OnCloseRequest() override { calls.push_back("CloseRequest"); }
    };
    // Declared ahead of the window, so it is in place when the window is created and is destroyed
    // after it.
    platform::HeadlessPlatform fake = platform::HeadlessPlatform::install(1000);
    Declining window;
    ASSERT_TRUE(window.Create("Lumavale", "OMainWindow", 800, 600, OWindow::kShowNormal));
    // The Alt modifier on the F4 event is enough; no press of the Alt key itself comes first.
    fake.display.post(Event::keyDown(vk::F4, kAlt));
    fake.display.postAt(5000, Event::quit(3));
    // The queued quit carries 3, so a result of 0 proves that the close ended the loop and not the
    // quit event.
    EXPECT_EQ(window.Run(), 0);
    EXPECT_EQ(window.eventCalls(), std::vector<std::string>{"CloseRequest"});
    EXPECT_FALSE(fake.display.windowOpen());
}

// After an activation, a resize with a real size makes the window apply its stored rectangle
// again, once. The second restored event finds the activated flag cleared and must not move the
// window again.
TEST(WindowEvents, ActivationThenANonEmptyResizePutsTheStoredRectangleBack) {
    HeadlessWindowFixture f;
    ASSERT_TRUE(f.create());
    f.window.SetPosition(112, 84, 800, 600);
    Event minimised = Event::ofType(platform::EventType::Size);
    Event restored = minimised;
    // In a Size event x and y carry the new width and height; the minimised one leaves them as
    // ofType sets them.
    restored.x = 800;
    restored.y = 600;
    f.fake.display.post(Event::ofType(platform::EventType::Activate));
    f.fake.display.post(minimised);
    f.fake.display.post(restored);
    f.fake.display.post(restored);
    f.fake.display.post(Event::quit(0));
    f.window.Run();
    const auto& bounds = f.fake.display.boundsLog();
    // Has to be an ASSERT, because the checks below read the second entry.
    ASSERT_EQ(bounds.size(), 2u) << "once for SetPosition, once after the activation";
    EXPECT_EQ(bounds[1].x, 112);
    EXPECT_EQ(bounds[1].y, 84);
    EXPECT_EQ(bounds[1].width, 800);
    EXPECT_EQ(bounds[1].height, 600);
    EXPECT_FALSE(f.window.activated);
}

} // namespace

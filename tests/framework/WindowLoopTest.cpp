/*
 * Drives a recording window through its event loop on a simulated clock that starts at 1000 ms, or
 * at the value handed to the fixture. The window notes the milliseconds reported by its ticks and
 * the callbacks it received, while handlers hung on it advance the clock or close the window in
 * the middle of a run. The loop tests create the window, queue their events, call Run and read the
 * records once it returns; those that end through Close set closeConfirmed first.
 */
#include "support/HeadlessWindowFixture.h"

#include <gtest/gtest.h>

namespace {

using test_support::HeadlessWindowFixture;
using test_support::RecordingWindow;

using platform::Event;

// Closes the window at the tick with this number (1 = first).
void closeAtTick(RecordingWindow& window, std::size_t tick) {
    window.onTick = [&window, tick](int) {
        // The tick is already in the list when this handler runs, so the size is the number of the
        // current tick.
        if (window.ticks.size() == tick) {
            window.Close();
        }
    };
}

TEST(WindowLoop, IdleTicksComeEveryFramePeriodAndTheLoopWaitsBetweenThem) {
    HeadlessWindowFixture f;
    ASSERT_TRUE(f.create());
    f.window.closeConfirmed = true;
    closeAtTick(f.window, 5);
    f.window.ShowAndUpdate();

    EXPECT_EQ(f.window.Run(), 0);
    EXPECT_EQ(f.window.ticks, (std::vector<int>{30, 30, 30, 30, 30}));
    // Only waiting moves the headless clock: exactly five periods passed.
    EXPECT_EQ(f.fake.clock.milliseconds(), 1000u + 150);
}

TEST(WindowLoop, ABurstOfEventsHoldsTheTickBackUntilTheQueueIsEmpty) {
    HeadlessWindowFixture f;
    ASSERT_TRUE(f.create());
    f.window.closeConfirmed = true;
    closeAtTick(f.window, 3);
    // Twenty moves, each taking 10 ms to handle: 200 ms without an empty queue.
    for (int i = 0; i < 20; ++i) {
        f.fake.display.post(Event::mouseMove(i, i));
    }
    f.window.onMouseMove = [&] { f.fake.clock.advance(10); };

    f.window.Run();
    EXPECT_EQ(f.window.ticks, (std::vector<int>{200, 30, 30}));
    EXPECT_EQ(f.window.calls.size(), 20u + 1 + 1); // moves, Create, Destroy
    // Create holds index 0, so moves 0 to 19 sit at indexes 1 to 20.
    EXPECT_EQ(f.window.calls[20], "MouseMove 19 19") << "all moves came before the first tick";
}

TEST(WindowLoop, ALongTickIsCarriedByTheNextTickNotByAnExtraOne) {
    HeadlessWindowFixture f;
    ASSERT_TRUE(f.create());
    f.window.closeConfirmed = true;
    f.window.onTick = [&](int) {
        if (f.window.ticks.size() == 1) {
            f.fake.clock.advance(95);
        }
        if (f.window.ticks.size() == 3) {
            f.window.Close();
        }
    };
    f.window.Run();
    // Tick 1 comes at 1030 and its handler ends at 1125. Tick 2 follows at once and reports 95,
    // and tick 3 comes one full period later.
    EXPECT_EQ(f.window.ticks, (std::vector<int>{30, 95, 30}));
}

TEST(WindowLoop, TicksKeepTheirPeriodAcrossTheWrapOfTheMillisecondCounter) {
    HeadlessWindowFixture f(0xFFFFFFF0u);
    ASSERT_TRUE(f.create());
    f.window.closeConfirmed = true;
    closeAtTick(f.window, 4);
    f.window.Run();
    EXPECT_EQ(f.window.ticks, (std::vector<int>{30, 30, 30, 30}));
    // The counter starts 16 ms before its wrap; the unsigned sum here wraps the same way, to 104.
    EXPECT_EQ(f.window.lastTick, 0xFFFFFFF0u + 120);
}

TEST(WindowLoop, QuitEndsTheLoopWithItsCodeAndCallsOnDestroyOnce) {
    HeadlessWindowFixture f;
    ASSERT_TRUE(f.create());
    // Due between the first tick at 1030 and the second, which would come at 1060.
    f.fake.display.postAt(1045, Event::quit(7));
    EXPECT_EQ(f.window.Run(), 7);
    EXPECT_EQ(f.window.destroyed, 1);
    EXPECT_EQ(f.window.ticks, (std::vector<int>{30}));
}

TEST(WindowLoop, ClosingDestroysTheWindowEndsTheLoopWithZeroAndCallsOnDestroyOnce) {
    HeadlessWindowFixture f;
    ASSERT_TRUE(f.create());
    f.window.closeConfirmed = true;
    f.window.onTick = [&](int) {
        f.window.Close();
        f.window.Close();
    };
    // Events still queued when the window closes are not handled.
    f.fake.display.postAt(1031, Event::keyDown('A'));
    EXPECT_EQ(f.window.Run(), 0);
    EXPECT_EQ(f.window.destroyed, 1);
    EXPECT_FALSE(f.fake.display.windowOpen());
    EXPECT_EQ(f.window.eventCalls(), std::vector<std::string>{});
}

TEST(WindowLoop, FramePeriodIsAtLeastOneMillisecond) {
    OWindow window;
    EXPECT_EQ(window.GetFramePeriod(), 100);
    window.SetFramePeriod(0);
    EXPECT_EQ(window.GetFramePeriod(), 1);
    window.SetFramePeriod(30);
    EXPECT_EQ(window.GetFramePeriod(), 30);
}

} // namespace

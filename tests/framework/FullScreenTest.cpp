/*
 * Drives a window in and out of full screen against a fake display that logs the bounds it is
 * given and can be told to refuse. A fixture creates the window and stores the rectangle 112, 84,
 * 800, 600 before the test body runs. The tests then compare the window's own flag with the
 * display's state, and the last logged bounds with that rectangle.
 */
#include "support/HeadlessWindowFixture.h"

#include <gtest/gtest.h>

namespace {

using test_support::HeadlessWindowFixture;

struct FullScreenFixture : HeadlessWindowFixture {
    FullScreenFixture() {
        EXPECT_TRUE(create());
        window.SetPosition(112, 84, 800, 600);
    }

    // back() needs a non-empty log, so this relies on the constructor's SetPosition having reached
    // the display.
    std::vector<int> lastBounds() const {
        const auto& b = fake.display.boundsLog().back();
        return {b.x, b.y, b.width, b.height};
    }
};

TEST(FullScreen, EnteringSwitchesOnceAndLeavingRestoresTheStoredRectangle) {
    FullScreenFixture f;
    EXPECT_TRUE(f.window.EnterFullScreen());
    EXPECT_TRUE(f.window.fullScreen);
    EXPECT_TRUE(f.fake.display.fullScreen());

    // Already on: true at once, even were the display to refuse now.
    f.fake.display.refuseFullScreen(true);
    EXPECT_TRUE(f.window.EnterFullScreen());

    const std::size_t before = f.fake.display.boundsLog().size();
    f.window.SetPosition(0, 0, 400, 400);
    EXPECT_EQ(f.fake.display.boundsLog().size(), before) << "ignored in full screen";
    // The stored rectangle has to survive the ignored call, since leaving full screen puts the
    // window back from it.
    EXPECT_EQ(f.window.x, 112);

    EXPECT_TRUE(f.window.LeaveFullScreen());
    EXPECT_FALSE(f.window.fullScreen);
    EXPECT_FALSE(f.fake.display.fullScreen());
    EXPECT_EQ(f.lastBounds(), (std::vector<int>{112, 84, 800, 600}));
}

TEST(FullScreen, ARefusalLeavesTheWindowWindowedAndTheNextAttemptStartsAfresh) {
    FullScreenFixture f;
    f.fake.display.refuseFullScreen(true);
    EXPECT_FALSE(f.window.EnterFullScreen());
    EXPECT_FALSE(f.window.fullScreen);
    EXPECT_FALSE(f.fake.display.fullScreen());
    EXPECT_EQ(f.lastBounds(), (std::vector<int>{112, 84, 800, 600}));

    f.fake.display.refuseFullScreen(false);
    // Had the refused attempt left the window marked as full screen, this call would return true
    // at once without asking the display, and the next check would fail.
    EXPECT_TRUE(f.window.EnterFullScreen());
    EXPECT_TRUE(f.fake.display.fullScreen());
}

TEST(FullScreen, LeavingWhileWindowedOnlyPutsTheWindowBack) {
    FullScreenFixture f;
    EXPECT_TRUE(f.window.LeaveFullScreen());
    EXPECT_FALSE(f.window.fullScreen);
    EXPECT_EQ(f.lastBounds(), (std::vector<int>{112, 84, 800, 600}));
}

TEST(FullScreen, AResizeInFullScreenDoesNotPutTheWindowRectangleBack) {
    FullScreenFixture f;
    ASSERT_TRUE(f.window.EnterFullScreen());
    const std::size_t before = f.fake.display.boundsLog().size();
    platform::Event resized = platform::Event::ofType(platform::EventType::Size);
    resized.x = 1280;
    resized.y = 1024;
    f.fake.display.post(platform::Event::ofType(platform::EventType::Activate));
    f.fake.display.post(resized);
    f.fake.display.post(platform::Event::quit(0));
    f.window.Run();
    EXPECT_EQ(f.fake.display.boundsLog().size(), before);
}

} // namespace

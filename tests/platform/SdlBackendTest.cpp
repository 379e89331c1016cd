// The SDL backend without a display: SDL's dummy video driver, chosen here so
// the test needs nothing set by hand.

#include "platform/Display.h"
#include "platform/Shell.h"
#include "platform/sdl/MonotonicClock.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/SdlShell.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Call it before a display or shell is made, so that SDL finds the dummy drivers and no desktop to
// connect to. The settings stay for the rest of the process.
void useDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
}

// Both ways of presenting, forced as a user would, in a window and in full
// screen and back; the dummy driver has a window surface, and a renderer in
// software.
TEST(SdlDisplay, OpensAWindowAndPresentsOnTheDummyDriverOnEitherPath) {
    useDummyDrivers();
    for (const char* path : {"software", "renderer"}) {
        SCOPED_TRACE(path);
        // Set before the display is made, and removed after the loop so that later tests do not
        // inherit the forced path.
        setenv("LUMAVALE_PRESENT", path, 1);
        auto display = platform::makeSdlDisplay();
        ASSERT_TRUE(display->registerClass("OMainWindow"));
        platform::WindowStyle style;
        style.caption = false;
        style.resizeFrame = false;
        style.backgroundColor = 0;
        ASSERT_TRUE(display->createWindow("Lumavale", {800, 600}, style));
        EXPECT_EQ(display->clientSize().width, 800);
        EXPECT_EQ(display->clientSize().height, 600);

        std::vector<std::uint8_t> pixels(4 * 4 * 3, 0x7F);
        display->present({pixels.data(), 12, 4, 4}, {0, 0, 4, 4}, 10, 10);
        display->show(false);
        display->flush();
        for (const bool fullScreen : {true, false}) {
            display->setFullScreen(fullScreen);
            // Four pixels from 796, 596 end exactly at 800, 600, so this present touches the last
            // column and row.
            display->present({pixels.data(), 12, 4, 4}, {0, 0, 4, 4}, 796, 596);
            display->flush();
            // Nothing was presented since the last flush, so this one must cope with no change.
            display->flush();
        }
        platform::Event event;
        while (display->pollEvent(event)) {
        }
        EXPECT_FALSE(display->clipboardText());
        display->destroyWindow();
    }
    unsetenv("LUMAVALE_PRESENT");
}

TEST(SdlShell, WithoutADisplayTheMessageGoesToStandardError) {
    useDummyDrivers();
    auto shell = platform::makeSdlShell();
    testing::internal::CaptureStderr();
    EXPECT_EQ(shell->messageBox("", "Error: file clp/but3.clp not found!"), 1);
    // An empty title adds no prefix, while "Error" below is put before the text with a colon and a
    // space; both end in a newline.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: file clp/but3.clp not found!\n");
    testing::internal::CaptureStderr();
    shell->messageBox("Error", "Can't create window");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: Can't create window\n");
}

TEST(SdlShell, ExitEndsTheProcessWithTheCode) {
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(platform::makeSdlShell()->exit(255), testing::ExitedWithCode(255), "");
}

TEST(MonotonicClock, CountsTheMachinesMonotonicMillisecondsNotTheProcesss) {
    auto clock = platform::makeMonotonicClock();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Multiplied in 64 bits and then cut to 32, so the value wraps about every 49.7 days, as the
    // clock's does.
    const auto expected =
        static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000 +
                                   static_cast<std::uint64_t>(now.tv_nsec) / 1000000);
    const std::uint32_t got = clock->milliseconds();
    // The expected time was read first, so the unsigned difference is the short time between the
    // readings, even across the wrap.
    EXPECT_LT(static_cast<std::uint32_t>(got - expected), 1000u);
}

} // namespace

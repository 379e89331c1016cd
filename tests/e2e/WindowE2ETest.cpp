// The real window on a private X server: what the user sees and what the
// game's handlers hear when keys and clicks come from the X server.

#include "framework/image/OBitmap.h"
#include "framework/window/OWindow.h"
#include "platform/Keys.h"
#include "platform/sdl/DesktopPlatform.h"
#include "support/RecordingWindow.h"
#include "support/XvfbSupport.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <pthread.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

constexpr int ScreenWidth = 1280;
constexpr int ScreenHeight = 1024;

namespace vk = platform::vk;
constexpr int Shift = platform::ModShift;
constexpr int Ctrl = platform::ModCtrl;
constexpr int Alt = platform::ModAlt;

// The lines the driven window logs for a key going down or up and for a
// character typed.
std::string Down(int key, int modifiers = 0) {
    return test_support::CallLine("KeyDown", key, modifiers);
}
std::string Up(int key, int modifiers = 0) {
    return test_support::CallLine("KeyUp", key, modifiers);
}
std::string Typed(int character, int modifiers = 0) {
    return test_support::CallLine("Char", character, modifiers);
}

std::uint32_t patternAt(int x, int y) {
    return static_cast<std::uint32_t>(((x * 7) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 |
                                      ((x + y) & 0xFF));
}

// A second picture, different from the first at every pixel.
std::uint32_t patchAt(int x, int y) {
    return ~patternAt(x, y) & 0xFFFFFF;
}

void paint(OBitmap& picture, std::uint32_t (*colorAt)(int, int)) {
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            const std::uint32_t color = colorAt(x, y);
            std::uint8_t* pixel = picture.Row(y) + x * 3;
            pixel[0] = static_cast<std::uint8_t>(color);
            pixel[1] = static_cast<std::uint8_t>(color >> 8);
            pixel[2] = static_cast<std::uint8_t>(color >> 16);
        }
    }
}

// The game's window, showing a test picture, recording its input, and taking
// work from the test's driver thread at its ticks.
class DrivenWindow : public OWindow {
public:
    DrivenWindow() {
        backgroundColor = 0;
        noCaption = true;
        noResizeFrame = true;
        SetFramePeriod(30);
        paint(picture_, patternAt);
        paint(patch_, patchAt);
    }

    // Presents the second picture's pixels in the area (on the window's thread).
    void presentPatch(const Rect& area) { BlitBitmap(&patch_, 0, 0, &area); }
    // Presents the whole first picture (on the window's thread).
    void presentWhole() { OnPaint(); }

    // Runs the work on the window's thread at its next tick and returns
    // once it has run.
    void onWindowThread(std::function<void()> work) {
        std::atomic<bool> done{false};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            work_.push_back([&] {
                work();
                done = true;
            });
        }
        ASSERT_TRUE(xvfb::waitFor([&] { return done.load(); }));
    }

    std::size_t mark() {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_.size();
    }

    std::vector<std::string> callsSince(std::size_t mark) {
        std::lock_guard<std::mutex> lock(mutex_);
        return {calls_.begin() + static_cast<std::ptrdiff_t>(std::min(mark, calls_.size())),
                calls_.end()};
    }

    // Waits until the calls since the mark are exactly the expected ones.
    void expectCalls(std::size_t mark, const std::vector<std::string>& expected) {
        const bool arrived =
            xvfb::waitFor([&] { return callsSince(mark).size() >= expected.size(); });
        EXPECT_TRUE(arrived) << "calls so far: " << testing::PrintToString(callsSince(mark));
        EXPECT_EQ(callsSince(mark), expected);
    }

    // Waits until the last call is the expected one, whatever came before.
    void expectLastCall(const std::string& expected) {
        const bool arrived = xvfb::waitFor([&] {
            const std::vector<std::string> calls = callsSince(0);
            return !calls.empty() && calls.back() == expected;
        });
        EXPECT_TRUE(arrived) << "calls so far: " << testing::PrintToString(callsSince(0));
    }

    int destroyed = 0;

private:
    bool OnCreate() override {
        int screenWidth = 0;
        int screenHeight = 0;
        GetScreenSize(&screenWidth, &screenHeight);
        SetPosition((screenWidth - 800) / 2, (screenHeight - 600) / 2, 800, 600);
        return true;
    }
    void OnDestroy() override { ++destroyed; }
    void OnPaint() override { BlitBitmap(&picture_, 0, 0, nullptr); }
    void OnTick(int) override {
        std::deque<std::function<void()>> work;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            work.swap(work_);
        }
        for (auto& item : work) {
            item();
        }
    }
    void OnMouseMove(int pointX, int pointY) override { record("MouseMove", pointX, pointY); }
    void OnLButtonDown(int pointX, int pointY) override { record("LButtonDown", pointX, pointY); }
    void OnRButtonDown(int pointX, int pointY) override { record("RButtonDown", pointX, pointY); }
    void OnLButtonUp(int pointX, int pointY) override { record("LButtonUp", pointX, pointY); }
    void OnRButtonUp(int pointX, int pointY) override { record("RButtonUp", pointX, pointY); }
    void OnLButtonDblClk(int pointX, int pointY) override {
        record("LButtonDblClk", pointX, pointY);
    }
    void OnKeyDown(int vk, int modifiers) override { record("KeyDown", vk, modifiers); }
    void OnKeyUp(int vk, int modifiers) override { record("KeyUp", vk, modifiers); }
    void OnChar(int ch, int modifiers) override { record("Char", ch, modifiers); }

    void record(const char* name, int a, int b) {
        std::string line = test_support::CallLine(name, a, b);
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(std::move(line));
    }

    OBitmap picture_{800, 600, nullptr};
    OBitmap patch_{800, 600, nullptr};
    std::mutex mutex_;
    std::vector<std::string> calls_;
    std::deque<std::function<void()>> work_;
};

class WindowE2E : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(xvfb::useFixtureDisplay(error)) << error;
        platform::installDesktopPlatform();
        // The pointer starts away from the window, so the window hears of it
        // only when the test moves it.
        ASSERT_TRUE(xvfb::xdotool({"mousemove", "0", "0"}));
        ASSERT_TRUE(window.Create("Lumavale", "OMainWindow", 800, 600, OWindow::kShowNormal));
        window.ShowAndUpdate();
    }

    // Runs the frame loop while the driver acts as the user; the driver
    // closes the window when done (or the test fails with it open).
    int runWith(const std::function<void()>& driver) {
        std::thread user([&] {
            driver();
            window.onWindowThread([&] {
                window.closeConfirmed = true;
                window.Close();
            });
        });
        const int code = window.Run();
        user.join();
        return code;
    }

    // The test's own window, once the X server shows it at the given place
    // and size.
    std::optional<xvfb::WindowInfo> shownAt(int x, int y, int width, int height) {
        std::optional<xvfb::WindowInfo> info;
        xvfb::waitFor([&] {
            info = xvfb::findWindow(getpid());
            return info && info->x == x && info->y == y && info->width == width &&
                   info->height == height;
        });
        return info;
    }

    // Waits until the screen's rectangle shows the expected colour at every
    // pixel (given in the rectangle's own coordinates); on failure the first
    // pixel that differed is named.
    testing::AssertionResult screenShows(int areaLeft, int areaTop, int width, int height,
                                         const std::function<std::uint32_t(int, int)>& expected) {
        std::ostringstream difference;
        const bool shown = xvfb::waitFor([&] {
            difference.str("");
            const std::vector<std::uint32_t> shot =
                xvfb::screenshot(areaLeft, areaTop, width, height);
            if (shot.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
                difference << "no screenshot";
                return false;
            }
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const std::uint32_t got = shot[static_cast<std::size_t>(y) * width + x];
                    if (got != expected(x, y)) {
                        difference << std::hex << "at (" << std::dec << x << ", " << y
                                   << ") the screen shows " << std::hex << got << ", not "
                                   << expected(x, y);
                        return false;
                    }
                }
            }
            return true;
        });
        if (shown) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << difference.str();
    }

    testing::AssertionResult screenShowsPattern(int areaLeft, int areaTop) {
        return screenShows(areaLeft, areaTop, 800, 600, patternAt);
    }

    DrivenWindow window;
    const int left = (ScreenWidth - 800) / 2;
    const int top = (ScreenHeight - 600) / 2;
};

TEST_F(WindowE2E, TheBorderlessWindowShowsThePresentedPicturePixelForPixel) {
    const int code = runWith([&] {
        const auto info = shownAt(left, top, 800, 600);
        ASSERT_TRUE(info) << "no 800 x 600 window of this process at the centre";
        EXPECT_TRUE(info->undecorated);
        EXPECT_EQ(info->wmClass, "OMainWindow");
        EXPECT_TRUE(screenShowsPattern(left, top));
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(window.destroyed, 1);
}

TEST_F(WindowE2E, AltF4ClosesTheWindow) {
    std::thread user([&] {
        if (!shownAt(left, top, 800, 600)) {
            ADD_FAILURE() << "the window did not appear";
            window.onWindowThread([&] {
                window.closeConfirmed = true;
                window.Close();
            });
            return;
        }
        EXPECT_TRUE(
            xvfb::xdotool({"mousemove", std::to_string(left + 400), std::to_string(top + 300)}));
        EXPECT_TRUE(xvfb::xdotool({"key", "alt+F4"}));
    });
    EXPECT_EQ(window.Run(), 0);
    user.join();
    EXPECT_EQ(window.destroyed, 1);
    EXPECT_TRUE(xvfb::waitFor([] { return !xvfb::findWindow(getpid()); }));
}

// The sleeping window wakes for its X connection and for signals that land
// on its own thread; a quit signal another thread takes still closes it.
TEST_F(WindowE2E, AQuitSignalTakenByAnotherThreadClosesTheIdleWindow) {
    std::atomic<bool> ended{false};
    std::thread user([&] {
        if (!shownAt(left, top, 800, 600)) {
            ADD_FAILURE() << "the window did not appear";
        } else {
            pthread_kill(pthread_self(), SIGTERM);
            if (xvfb::waitFor([&] { return ended.load(); }))
                return;
            ADD_FAILURE() << "the window did not hear the signal";
        }
        window.onWindowThread([&] {
            window.closeConfirmed = true;
            window.Close();
        });
    });
    EXPECT_EQ(window.Run(), 0);
    ended = true;
    user.join();
    EXPECT_EQ(window.destroyed, 1);
}

TEST_F(WindowE2E, ClicksReachTheHandlersInClientPixels) {
    runWith([&] {
        ASSERT_TRUE(shownAt(left, top, 800, 600));
        std::size_t mark = window.mark();
        EXPECT_TRUE(
            xvfb::xdotool({"mousemove", std::to_string(left + 100), std::to_string(top + 200)}));
        window.expectCalls(mark, {"MouseMove 100 200"});

        mark = window.mark();
        EXPECT_TRUE(xvfb::xdotool({"click", "1"}));
        EXPECT_TRUE(xvfb::xdotool({"click", "3"}));
        window.expectCalls(mark, {"LButtonDown 100 200", "LButtonUp 100 200", "RButtonDown 100 200",
                                  "RButtonUp 100 200"});

        mark = window.mark();
        EXPECT_TRUE(
            xvfb::xdotool({"mousemove", std::to_string(left + 300), std::to_string(top + 5)}));
        EXPECT_TRUE(xvfb::xdotool({"click", "--repeat", "2", "--delay", "100", "1"}));
        window.expectCalls(mark, {"MouseMove 300 5", "LButtonDown 300 5", "LButtonUp 300 5",
                                  "LButtonDblClk 300 5", "LButtonUp 300 5"});
    });
}

// Where a window manager gives the focus on a click, the focus arrives just
// before the press; the press is still the player's click.
TEST_F(WindowE2E, AClickThatGivesTheWindowTheFocusReachesTheHandlers) {
    runWith([&] {
        const auto info = shownAt(left, top, 800, 600);
        ASSERT_TRUE(info);
        // Apart from each other, so that no two clicks make a double click.
        for (int x = 100; x < 600; x += 100) {
            ASSERT_TRUE(xvfb::xdotool({"windowfocus", "--sync", "root"}));
            std::size_t mark = window.mark();
            ASSERT_TRUE(
                xvfb::xdotool({"mousemove", std::to_string(left + x), std::to_string(top + 200)}));
            window.expectCalls(mark, {"MouseMove " + std::to_string(x) + " 200"});
            mark = window.mark();
            ASSERT_TRUE(xvfb::xdotool({"windowfocus", std::to_string(info->id), "click", "1"}));
            const std::string at = " " + std::to_string(x) + " 200";
            window.expectCalls(mark, {"LButtonDown" + at, "LButtonUp" + at});
        }
    });
}

TEST_F(WindowE2E, KeysAndCharactersReachTheHandlersWithTheirNumbers) {
    runWith([&] {
        ASSERT_TRUE(shownAt(left, top, 800, 600));
        // Without a window manager the keyboard follows the pointer.
        const std::size_t start = window.mark();
        EXPECT_TRUE(
            xvfb::xdotool({"mousemove", std::to_string(left + 401), std::to_string(top + 302)}));
        window.expectCalls(start, {"MouseMove 401 302"});

        // Handlers read the modifiers held when they run, so a modifier is
        // pressed and released in steps of its own and each step is awaited:
        // sent all at once, a slow loop would see them already let go.
        struct Step {
            std::vector<std::string> xdotool;
            std::vector<std::string> calls;
        };
        using Case = std::vector<Step>;
        const Case cases[] = {
            {{{"key", "BackSpace"}, {Down(vk::Back), Typed(8), Up(vk::Back)}}},
            {{{"key", "Return"}, {Down(vk::Return), Typed(13), Up(vk::Return)}}},
            {{{"key", "Escape"}, {Down(vk::Escape), Typed(27), Up(vk::Escape)}}},
            {{{"key", "Tab"}, {Down(vk::Tab), Typed(9), Up(vk::Tab)}}},
            {{{"key", "a"}, {Down('A'), Typed('a'), Up('A')}}},
            {{{"keydown", "shift"}, {Down(vk::Shift, Shift)}},
             {{"key", "a"}, {Down('A', Shift), Typed('A', Shift), Up('A', Shift)}},
             {{"keyup", "shift"}, {Up(vk::Shift)}}},
            {{{"keydown", "alt"}, {Down(vk::Menu, Alt)}}, {{"keyup", "alt"}, {Up(vk::Menu)}}},
            // Other keys pressed while Alt is held reach nobody; a release
            // after Alt has gone does.
            {{{"keydown", "alt"}, {Down(vk::Menu, Alt)}},
             {{"keydown", "v"}, {}},
             {{"keyup", "alt"}, {Up(vk::Menu)}},
             {{"keyup", "v"}, {Up('V')}}},
            {{{"key", "F2"}, {Down(vk::F1 + 1), Up(vk::F1 + 1)}}},
            {{{"key", "F10"}, {}}},
            {{{"keydown", "shift"}, {Down(vk::Shift, Shift)}},
             {{"key", "Insert"}, {Down(vk::Insert, Shift), Up(vk::Insert, Shift)}},
             {{"keyup", "shift"}, {Up(vk::Shift)}}},
            {{{"keydown", "ctrl"}, {Down(vk::Control, Ctrl)}},
             {{"key", "v"}, {Down('V', Ctrl), Up('V', Ctrl)}},
             {{"keyup", "ctrl"}, {Up(vk::Control)}}},
            {{{"key", "Page_Down"}, {Down(vk::Next), Up(vk::Next)}}},
            {{{"key", "eacute"}, {Typed(-23)}}},
        };
        for (const Case& steps : cases) {
            SCOPED_TRACE(testing::PrintToString(steps.front().xdotool));
            const std::size_t mark = window.mark();
            std::vector<std::string> expected;
            for (const Step& step : steps) {
                ASSERT_TRUE(xvfb::xdotool(step.xdotool));
                expected.insert(expected.end(), step.calls.begin(), step.calls.end());
                if (!step.calls.empty()) {
                    window.expectCalls(mark, expected);
                }
            }
            // A key that reaches nobody is followed by one that does, so the
            // test knows the first has been handled.
            EXPECT_TRUE(xvfb::xdotool({"key", "Home"}));
            expected.push_back(Down(vk::Home));
            expected.push_back(Up(vk::Home));
            window.expectCalls(mark, expected);
        }
    });
}

// The two ways the frame reaches the window, each forced through the
// environment as a user would: the window surface and the renderer.
class PresentE2E : public WindowE2E, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        setenv("LUMAVALE_PRESENT", GetParam(), 1);
        WindowE2E::SetUp();
    }
    void TearDown() override { unsetenv("LUMAVALE_PRESENT"); }

    // A 44 x 44 piece at an odd place, so scaled edges fall mid-pixel.
    static constexpr Rect patchArea{101, 203, 145, 247};

    static std::uint32_t patchedAt(int x, int y) {
        const bool inside = x >= patchArea.left && x < patchArea.right && y >= patchArea.top &&
                            y < patchArea.bottom;
        return inside ? patchAt(x, y) : patternAt(x, y);
    }

    // The 1280 x 1024 screen in full screen: the frame 1.6 times as large,
    // 32 pixels from the top, each screen pixel showing the frame pixel
    // under its centre; black above and below.
    static std::function<std::uint32_t(int, int)> fullScreenOf(std::uint32_t (*frame)(int, int)) {
        return [frame](int x, int y) -> std::uint32_t {
            if (y < 32 || y >= 992) {
                return 0;
            }
            return frame((2 * x + 1) * 800 / 2560, (2 * (y - 32) + 1) * 600 / 1920);
        };
    }

    testing::AssertionResult fullScreenShows(std::uint32_t (*frame)(int, int)) {
        return screenShows(0, 0, ScreenWidth, ScreenHeight, fullScreenOf(frame));
    }
};

TEST_P(PresentE2E, AWindowShowsAPartialPresentAndThenAWholeOnePixelForPixel) {
    runWith([&] {
        ASSERT_TRUE(shownAt(left, top, 800, 600));
        EXPECT_TRUE(screenShowsPattern(left, top));
        window.onWindowThread([&] { window.presentPatch(patchArea); });
        EXPECT_TRUE(screenShows(left, top, 800, 600, patchedAt));
        window.onWindowThread([&] { window.presentWhole(); });
        EXPECT_TRUE(screenShowsPattern(left, top));
    });
}

// A window that comes back (restored from the taskbar, uncovered, mapped
// again) has lost what the X server showed: the game paints it whole.
TEST_P(PresentE2E, AWindowHiddenAndShownAgainIsPaintedWhole) {
    runWith([&] {
        const auto info = shownAt(left, top, 800, 600);
        ASSERT_TRUE(info);
        window.onWindowThread([&] { window.presentPatch(patchArea); });
        EXPECT_TRUE(screenShows(left, top, 800, 600, patchedAt));
        const std::string id = std::to_string(info->id);
        ASSERT_TRUE(xvfb::xdotool({"windowunmap", "--sync", id}));
        ASSERT_TRUE(xvfb::xdotool({"windowmap", "--sync", id}));
        EXPECT_TRUE(screenShowsPattern(left, top));
    });
}

TEST_P(PresentE2E, FullScreenShowsAPartialPresentAndThenAWholeOneScaledPixelForPixel) {
    runWith([&] {
        ASSERT_TRUE(shownAt(left, top, 800, 600));
        bool entered = false;
        window.onWindowThread([&] { entered = window.EnterFullScreen(); });
        ASSERT_TRUE(entered);
        ASSERT_TRUE(shownAt(0, 0, ScreenWidth, ScreenHeight)) << "the window covers the screen";
        EXPECT_TRUE(fullScreenShows(patternAt));
        window.onWindowThread([&] { window.presentPatch(patchArea); });
        EXPECT_TRUE(fullScreenShows(patchedAt));
        window.onWindowThread([&] { window.presentWhole(); });
        EXPECT_TRUE(fullScreenShows(patternAt));

        // Back in the window, the whole picture is shown again at once.
        window.onWindowThread([&] { window.LeaveFullScreen(); });
        ASSERT_TRUE(shownAt(left, top, 800, 600)) << "back at the stored rectangle";
        EXPECT_TRUE(screenShowsPattern(left, top));
    });
}

TEST_P(PresentE2E, FullScreenScalesTheFrameAndKeepsMouseCoordinatesInFramePixels) {
    runWith([&] {
        ASSERT_TRUE(shownAt(left, top, 800, 600));
        bool entered = false;
        window.onWindowThread([&] { entered = window.EnterFullScreen(); });
        ASSERT_TRUE(entered);
        ASSERT_TRUE(shownAt(0, 0, ScreenWidth, ScreenHeight)) << "the window covers the screen";

        // 1280 × 1024 shows the frame 1.6 times as large, 32 pixels from the top.
        // The window now lies under the pointer, which it may hear of first.
        EXPECT_TRUE(xvfb::xdotool({"mousemove", "600", "400"}));
        window.expectLastCall("MouseMove 375 230");
        std::size_t mark = window.mark();
        EXPECT_TRUE(xvfb::xdotool({"mousemove", "640", "512"}));
        window.expectCalls(mark, {"MouseMove 400 300"});
        int x = 0;
        int y = 0;
        window.onWindowThread([&] { window.GetCursorPos(&x, &y); });
        EXPECT_EQ(x, 400);
        EXPECT_EQ(y, 300);

        // The pointer maps to the frame pixel shown under it: the window
        // pixel 1278 shows frame column 799 (its centre, 1278.5, is 799.06
        // frame pixels in).
        mark = window.mark();
        EXPECT_TRUE(xvfb::xdotool({"mousemove", "1278", "990"}));
        EXPECT_TRUE(xvfb::xdotool({"click", "1"}));
        window.expectCalls(mark, {"MouseMove 799 599", "LButtonDown 799 599", "LButtonUp 799 599"});
        EXPECT_TRUE(xvfb::waitFor([] {
            return xvfb::screenshot(0, 0, 1, 1) == std::vector<std::uint32_t>{0};
        })) << "the bar above the frame is black";

        window.onWindowThread([&] { window.LeaveFullScreen(); });
        ASSERT_TRUE(shownAt(left, top, 800, 600)) << "back at the stored rectangle";
        EXPECT_TRUE(screenShowsPattern(left, top));
        mark = window.mark();
        EXPECT_TRUE(
            xvfb::xdotool({"mousemove", std::to_string(left + 10), std::to_string(top + 20)}));
        window.expectCalls(mark, {"MouseMove 10 20"});
    });
}

INSTANTIATE_TEST_SUITE_P(Paths, PresentE2E, testing::Values("software", "renderer"),
                         [](const testing::TestParamInfo<const char*>& testCase) {
                             return std::string(testCase.param);
                         });

} // namespace

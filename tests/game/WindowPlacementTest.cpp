// Where the window stands: on desktops of every size, under the pointer that
// drags it, and nowhere before start-up has loaded what the game needs.

#include "game/OMainWindow.h"
#include "platform/Keys.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using gametest::AppHarness;
using Bounds = platform::HeadlessDisplay::Bounds;

// Bounds as text, so that a mismatch says where the window stood.
std::string Text(const Bounds& bounds) {
    return std::to_string(bounds.width) + "x" + std::to_string(bounds.height) + " at (" +
           std::to_string(bounds.x) + ", " + std::to_string(bounds.y) + ")";
}

struct Desktop {
    const char* name;
    platform::Size size;
    Bounds intro;
    Bounds game;
};

// Centred where the window fits; where it does not, it stands at the
// desktop's left or top edge, so its top edge (the drag band) and the side
// panel's window buttons are on the desktop.
const Desktop kDesktops[] = {
    {"Large", {1280, 1024}, {440, 312, 400, 400}, {240, 212, 800, 600}},
    {"Usual", {1024, 768}, {312, 184, 400, 400}, {112, 84, 800, 600}},
    {"ExactlyTheGame", {800, 600}, {200, 100, 400, 400}, {0, 0, 800, 600}},
    {"SmallerThanTheGame", {640, 480}, {120, 40, 400, 400}, {0, 0, 800, 600}},
    {"NarrowButTall", {700, 900}, {150, 250, 400, 400}, {0, 150, 800, 600}},
    {"SmallerThanTheIntro", {320, 240}, {0, 0, 400, 400}, {0, 0, 800, 600}},
    {"OfUnknownSize", {0, 0}, {0, 0, 400, 400}, {0, 0, 800, 600}},
};

class WindowPlacement : public testing::TestWithParam<Desktop> {};

TEST_P(WindowPlacement, TheIntroAndTheGameWindowStandWhollyReachable) {
    AppHarness app;
    app.display().setScreenSize(GetParam().size);
    ASSERT_TRUE(app.Start());
    ASSERT_FALSE(app.display().boundsLog().empty());
    EXPECT_EQ(Text(app.display().boundsLog().back()), Text(GetParam().intro));

    app.Key(platform::vk::Space);
    EXPECT_EQ(Text(app.display().boundsLog().back()), Text(GetParam().game));
    EXPECT_TRUE(app.display().visible());
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowPlacement, testing::ValuesIn(kDesktops),
                         [](const testing::TestParamInfo<Desktop>& testCase) {
                             return std::string(testCase.param.name);
                         });

// The pointer stays where the player puts it on the screen while the window
// moves under it; the platform reports it in client pixels of the window as
// it stands at that tick.
class ScreenPointer {
public:
    explicit ScreenPointer(AppHarness& app) : app_(app) {}

    void MoveTo(int x, int y) {
        x_ = x;
        y_ = y;
    }
    // Where the pointer is in the window now, handed to the platform.
    platform::Point InWindow() {
        const platform::Point client{x_ - app_.window().x, y_ - app_.window().y};
        app_.display().setCursor(client);
        return client;
    }

private:
    AppHarness& app_;
    int x_ = 0;
    int y_ = 0;
};

TEST(WindowDrag, TheWindowFollowsThePointerEveryTickUntilTheRelease) {
    AppHarness app;
    ASSERT_TRUE(app.StartGame());
    app.Tick();
    const int left = app.window().x;
    const int top = app.window().y;
    ScreenPointer pointer(app);
    pointer.MoveTo(left + 300, top + 5);
    app.LeftDown(300, 5);

    struct Step {
        int dx, dy; // where the pointer goes, from where it was pressed
    };
    const Step path[] = {{90, 40}, {90, 40}, {40, 10}, {-250, 0}, {-250, 0}, {0, -5}};
    for (const Step& step : path) {
        pointer.MoveTo(left + 300 + step.dx, top + 5 + step.dy);
        pointer.InWindow();
        app.Tick();
        EXPECT_EQ(app.window().x, left + step.dx);
        EXPECT_EQ(app.window().y, top + step.dy);
        // The press point stays under the pointer.
        EXPECT_EQ(pointer.InWindow().x, 300);
        EXPECT_EQ(pointer.InWindow().y, 5);
    }

    const platform::Point at = pointer.InWindow();
    app.LeftUp(at.x, at.y);
    pointer.MoveTo(left + 500, top + 300);
    pointer.InWindow();
    app.Tick();
    EXPECT_EQ(app.window().x, left);
    EXPECT_EQ(app.window().y, top - 5);
}

// Start-up ends with an error box before the window was ever shown: the box
// stands alone, with no empty window behind it.
class StartupError : public testing::TestWithParam<const char*> {};

TEST_P(StartupError, ShowsTheBoxWithoutTheWindow) {
    AppHarness app;
    app.dir().Remove(GetParam());
    EXPECT_FALSE(app.Start());
    EXPECT_EQ(app.exitCode(), 255);
    ASSERT_EQ(app.shell().boxes().size(), 1u);
    EXPECT_FALSE(app.display().visible());
}

// A picture, a button and a panel archive of the shared sets, and the intro's
// own picture.
INSTANTIATE_TEST_SUITE_P(MissingArchives, StartupError,
                         testing::Values("clp/but5.clp", "clp/bg0.clp", "clp/jp9.clp",
                                         "clp/i1.clp"));

} // namespace

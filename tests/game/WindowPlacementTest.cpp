// Where the window stands on desktops of every size, and that nothing of it
// shows before start-up has loaded what the game needs.

#include "AppHarness.h"
#include "platform/Keys.h"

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
                         [](const testing::TestParamInfo<Desktop>& info) {
                             return std::string(info.param.name);
                         });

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

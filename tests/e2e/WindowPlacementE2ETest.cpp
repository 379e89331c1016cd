// The real program's window where a player meets it: dragged by its top edge
// with both kinds of pointer, absent behind an error box at start-up, and
// placed where it can be reached on a desktop smaller than itself. Windows are
// found by the process that made them.

#include "GameLayout.h"
#include "GameWindow.h"
#include "support/AppProcess.h"
#include "support/AppScratchDir.h"
#include "support/XvfbSupport.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using e2e::Area;
using e2e::GameRun;
using gametest::ScratchGameDir;

// The game's own window, found by its process; nothing while it is hidden.
std::optional<xvfb::WindowInfo> GameWindowOf(pid_t pid) {
    return xvfb::findWindow(pid);
}

// SDL's error box: a window that a process the game started made.
std::optional<xvfb::WindowInfo> ErrorBoxOf(pid_t pid) {
    const auto game = GameWindowOf(pid);
    for (const xvfb::WindowInfo& window : xvfb::windowsOfProcess(pid)) {
        if (!game || window.id != game->id)
            return window;
    }
    return std::nullopt;
}

bool StandsAt(pid_t pid, const Area& area) {
    const auto window = GameWindowOf(pid);
    return window && window->x == area.x && window->y == area.y && window->width == area.width &&
           window->height == area.height;
}

bool WindowOfShows(pid_t pid, const Area& area) {
    return xvfb::waitFor([&] { return StandsAt(pid, area); });
}

std::string Text(int value) {
    return std::to_string(value);
}

// An X server of the test's own with a screen of the given size, and DISPLAY
// pointing at it while the object lives; the server ends with the object.
class PrivateXvfb {
public:
    PrivateXvfb(int width, int height) : previousDisplay_(Variable("DISPLAY")) {
        int pipe[2] = {-1, -1};
        if (::pipe(pipe) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipe[0]);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const std::string screen = Text(width) + "x" + Text(height) + "x24";
        const std::string fd = Text(pipe[1]);
        const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                              screen.c_str(), "-nolisten",  "tcp",      "-noreset", nullptr};
        if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(pipe[1]);
        // Xvfb writes its display number once it takes clients.
        std::string number;
        char byte = 0;
        while (pid_ > 0 && read(pipe[0], &byte, 1) == 1 && byte != '\n')
            number += byte;
        close(pipe[0]);
        if (pid_ > 0 && !number.empty()) {
            display_ = ":" + number;
            setenv("DISPLAY", display_.c_str(), 1);
        }
    }

    ~PrivateXvfb() {
        if (previousDisplay_)
            setenv("DISPLAY", previousDisplay_->c_str(), 1);
        else
            unsetenv("DISPLAY");
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    PrivateXvfb(const PrivateXvfb&) = delete;
    PrivateXvfb& operator=(const PrivateXvfb&) = delete;

    bool Ready() const { return !display_.empty(); }

private:
    static std::optional<std::string> Variable(const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }

    std::optional<std::string> previousDisplay_;
    pid_t pid_ = -1;
    std::string display_;
};

class WindowPlacementE2E : public e2e::XvfbTest {
protected:
    ScratchGameDir dir;
};

// Tablets, touch screens, virtual machines and remote desktops move the
// pointer to places; mice move it by steps. The window follows either.
TEST_F(WindowPlacementE2E, TheTopEdgeDragsTheWindowWithAbsoluteAndRelativePointers) {
    GameRun game(dir.path());
    const pid_t pid = game.process().Pid();
    ASSERT_TRUE(game.ShowsIntro()) << game.Errors();
    ASSERT_TRUE(game.EntersGame()) << game.Errors();
    const Area start = e2e::GameArea();
    ASSERT_TRUE(WindowOfShows(pid, start));

    struct Motion {
        const char* kind;
        std::vector<std::string> move; // from the press at (300, 5) of the window
        Area to;
    };
    const Motion motions[] = {
        {"absolute",
         {"mousemove", Text(start.x + 300 + 90), Text(start.y + 5 + 40)},
         start.Moved(90, 40)},
        {"relative", {"mousemove_relative", "--", "-90", "-40"}, start},
        {"relative", {"mousemove_relative", "--", "-50", "-30"}, start.Moved(-50, -30)},
        {"absolute", {"mousemove", Text(start.x + 300), Text(start.y + 5)}, start},
    };
    ASSERT_TRUE(
        xvfb::xdotool({"mousemove", Text(start.x + 300), Text(start.y + 5), "mousedown", "1"}));
    for (const Motion& motion : motions) {
        SCOPED_TRACE(std::string(motion.kind) + " motion");
        ASSERT_TRUE(xvfb::xdotool(motion.move));
        EXPECT_TRUE(WindowOfShows(pid, motion.to));
    }
    ASSERT_TRUE(xvfb::xdotool({"mouseup", "1"}));
    EXPECT_TRUE(game.Quits()) << game.Errors();
}

// The shared pictures load before the window is first shown: an archive
// missing among them ends the start with the error box alone on the screen.
TEST_F(WindowPlacementE2E, AnErrorAtStartUpShowsTheBoxWithoutTheWindow) {
    dir.Remove("clp/but5.clp");
    GameRun game(dir.path());
    const pid_t pid = game.process().Pid();
    // SDL shows a box where it can (it needs zenity or the X server's core
    // fonts); the text goes to the standard error stream either way.
    ASSERT_TRUE(xvfb::waitFor([&] {
        return game.Errors().find("Error: file clp/but5.clp not found!\n") != std::string::npos &&
               (ErrorBoxOf(pid) || game.process().Ended());
    })) << "the program said: "
        << game.Errors();

    const auto box = ErrorBoxOf(pid);
    EXPECT_FALSE(GameWindowOf(pid)) << "the window stands behind the error box";
    EXPECT_EQ(xvfb::windowsOfProcess(pid).size(), box ? 1u : 0u);
    ASSERT_TRUE(e2e::ClosesErrorBox(game.process()));
    EXPECT_EQ(game.process().ExitCode(), 255);
}

// On a 640 x 480 desktop the 800 x 600 window stands at the top-left corner:
// its top edge drags it, and the side panel it brings into view has the quit
// button, whose question Enter answers yes.
TEST_F(WindowPlacementE2E, OnADesktopSmallerThanTheWindowItsTopEdgeAndQuitAreReachable) {
    PrivateXvfb small(640, 480);
    ASSERT_TRUE(small.Ready()) << "no private 640 x 480 Xvfb";
    GameRun game(dir.path());
    const pid_t pid = game.process().Pid();

    ASSERT_TRUE(WindowOfShows(pid, {120, 40, 400, 400})) << game.Errors();
    // Without a window manager the keyboard follows the pointer.
    ASSERT_TRUE(xvfb::xdotool({"mousemove", "320", "240", "key", "space"}));
    ASSERT_TRUE(WindowOfShows(pid, {0, 0, 800, 600})) << game.Errors();

    const e2e::Point quit = layout->quit;
    const int shift = quit.x + 40 - 640; // brings the quit button well inside
    ASSERT_TRUE(xvfb::xdotool(
        {"mousemove", "400", "5", "mousedown", "1", "mousemove", Text(400 - shift), "5"}));
    ASSERT_TRUE(WindowOfShows(pid, {-shift, 0, 800, 600}));
    ASSERT_TRUE(xvfb::xdotool({"mouseup", "1"}));
    ASSERT_TRUE(xvfb::xdotool(
        {"mousemove", Text(quit.x - shift), Text(quit.y), "click", "1", "key", "Return"}));
    ASSERT_TRUE(game.process().WaitForEnd()) << "the quit button did not end the game";
    EXPECT_EQ(game.process().ExitCode(), 0) << game.Errors();
}

} // namespace

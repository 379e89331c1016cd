#pragma once

// Helpers for tests on the private Xvfb: the display to use, looking at the
// screen and windows through Xlib, and xdotool for input. Nothing here waits a
// fixed time: conditions are polled until a generous deadline. A window is
// always found by the process that owns it, never by its title: a window of
// another program, or one left over by an earlier test, is never taken for
// the one a test looks for.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace xvfb {

// Points DISPLAY at the fixture's Xvfb and SDL at X11. False, with a
// message, when the fixture's server is not there.
bool useFixtureDisplay(std::string& error);

// Polls the condition until it holds or the deadline passes. The deadline
// only ends a test that has already failed, so it is generous enough for a
// machine busy with other work.
bool waitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds deadline = std::chrono::seconds(60));

// Runs xdotool with the arguments; true when it succeeded.
bool xdotool(const std::vector<std::string>& arguments);

struct WindowInfo {
    unsigned long id = 0;
    int x = 0; // on the screen
    int y = 0;
    int width = 0;
    int height = 0;
    std::string wmClass;
    bool undecorated = false; // asks the window manager for no decorations
};

// A mapped top-level window of the process, if any: the client that created
// it was started by that process (the X server's record of its clients, the
// X-Resource extension), so a window SDL makes in a forked child belongs to
// the child.
std::optional<WindowInfo> findWindow(pid_t owner);

// The mapped windows that the process, or a process it started (a message
// box may come from one), made: asked of the X server, which knows each
// window's client, not taken from what the windows say of themselves.
std::vector<WindowInfo> windowsOfProcess(pid_t pid);

// The screen's pixels in the rectangle as 0xRRGGBB, rows top to bottom.
std::vector<std::uint32_t> screenshot(int x, int y, int width, int height);

} // namespace xvfb

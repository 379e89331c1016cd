#pragma once

// Helpers for tests on the private Xvfb: the display to use, looking at the
// screen and windows through Xlib, and xdotool for input. Nothing here waits a
// fixed time: conditions are polled until a generous deadline.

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

// Polls the condition until it holds or the deadline passes.
bool waitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds deadline = std::chrono::seconds(20));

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

// The mapped top-level window with this title, if any.
std::optional<WindowInfo> findWindow(const std::string& title);

// The mapped windows that the process, or a process it started (a message
// box may come from one), made: asked of the X server, which knows each
// window's client, not taken from what the windows say of themselves.
std::vector<WindowInfo> windowsOfProcess(pid_t pid);

// The screen's pixels in the rectangle as 0xRRGGBB, rows top to bottom.
std::vector<std::uint32_t> screenshot(int x, int y, int width, int height);

} // namespace xvfb

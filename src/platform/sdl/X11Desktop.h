#pragma once

#include <SDL.h>
#include <optional>
#include <string>

// Xlib's own name for its connection type, which the platform's Display
// would otherwise hide; the reserved name is Xlib's.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
struct _XDisplay;

namespace platform {

// What SDL does not tell about an X11 desktop. On other video drivers these
// do nothing and report a window manager.

// The window's connection to its X server; null on other video drivers.
_XDisplay* x11Display(SDL_Window* window);

// Names the window's class (WM_CLASS) for the desktop.
void setX11WindowClass(SDL_Window* window, const std::string& className);

// Whether a window manager runs: without one nobody answers SDL's request
// for full screen, and the window must cover the screen by itself.
bool hasWindowManager(SDL_Window* window);

// Where the pointer is on the screen and whether its left button is held.
struct PointerState {
    int x = 0;
    int y = 0;
    bool leftDown = false;
};

// The pointer as the X server has it now; nothing on other video drivers or
// when the server cannot say.
std::optional<PointerState> x11Pointer(SDL_Window* window);

} // namespace platform

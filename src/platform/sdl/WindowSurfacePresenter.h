#pragma once

#include "platform/sdl/Presenter.h"

namespace platform {

// Presents through SDL's window surface (the X server's own image of the
// window, shared memory where it can): the changed rectangles are drawn
// into it and only they are sent. Null when the window has no such surface
// or it does not hold 32-bit 0x00RRGGBB pixels.
std::unique_ptr<Presenter> makeWindowSurfacePresenter(SDL_Window* window);

} // namespace platform

#pragma once

#include "platform/sdl/Presenter.h"

namespace platform {

// Presents through an SDL renderer: the changed part goes to a streaming
// texture, and every present draws the whole window from it. Null when no
// renderer or texture can be made.
std::unique_ptr<Presenter> makeRendererPresenter(SDL_Window* window);

} // namespace platform

#pragma once

#include "platform/Frame.h"

#include <memory>
#include <vector>

struct SDL_Window;

namespace platform {

// Shows the frame in the window. Two ways exist: SDL's window surface, where
// only the changed rectangles are copied (and scaled, in full screen) and
// sent to the window; and a renderer, which uploads the changed part to a
// texture and draws the whole window from it, cheap only where a GPU does
// the drawing.
class Presenter {
public:
    virtual ~Presenter() = default;

    // Shows the changed areas of the frame, or with `whole` the whole frame
    // and the bars beside it; `fitted` scales the frame to fit the window
    // (full screen) instead of showing it at its own size.
    virtual void show(const Frame& frame, const std::vector<Rect>& changed, bool whole,
                      bool fitted) = 0;
};

// The window surface, unless the environment's LUMAVALE_PRESENT says
// "renderer" (or "software" for the surface); where the chosen way cannot
// work on this window, the other. Null when neither can.
std::unique_ptr<Presenter> makePresenter(SDL_Window* window);

} // namespace platform

#include "platform/sdl/Presenter.h"

#include "platform/sdl/RendererPresenter.h"
#include "platform/sdl/WindowSurfacePresenter.h"

#include <cstdlib>
#include <string>

namespace platform {

namespace {

// Without a GPU a renderer draws the whole window on the CPU at every
// present, many times the cost of sending the changed rectangles, and with
// one the window surface still costs little; so the surface is the default,
// in a window and in full screen alike (see bench/framework_idle_window.cpp).
bool rendererAskedFor() {
    const char* asked = std::getenv("LUMAVALE_PRESENT");
    return asked != nullptr && std::string(asked) == "renderer";
}

} // namespace

std::unique_ptr<Presenter> makePresenter(SDL_Window* window) {
    if (rendererAskedFor()) {
        if (auto renderer = makeRendererPresenter(window)) {
            return renderer;
        }
        return makeWindowSurfacePresenter(window);
    }
    if (auto surface = makeWindowSurfacePresenter(window)) {
        return surface;
    }
    return makeRendererPresenter(window);
}

} // namespace platform

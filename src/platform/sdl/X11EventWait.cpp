#include "platform/sdl/X11EventWait.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

namespace platform {

std::unique_ptr<X11EventWait> X11EventWait::of(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    return std::unique_ptr<X11EventWait>(new X11EventWait(info.info.x11.display));
}

X11EventWait::X11EventWait(_XDisplay* display)
    : display_(display), socket_(ConnectionNumber(display)) {}

bool X11EventWait::hasInput() {
    return XEventsQueued(display_, QueuedAlready) > 0 || socketReady(0);
}

bool X11EventWait::waitForInput(int timeoutMs) {
    XFlush(display_);
    return XEventsQueued(display_, QueuedAlready) > 0 || socketReady(timeoutMs);
}

// An interrupted poll counts as ready: the signal may be one SDL turns into
// an event, and only a look through SDL delivers it.
bool X11EventWait::socketReady(int timeoutMs) const {
    pollfd socket{socket_, POLLIN, 0};
    return poll(&socket, 1, timeoutMs) != 0;
}

} // namespace platform

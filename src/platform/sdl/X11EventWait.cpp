#include "platform/sdl/X11EventWait.h"

#include <X11/Xlib.h>
#include <poll.h>

namespace platform {

std::unique_ptr<X11EventWait> X11EventWait::of(SDL_Window* window) {
    _XDisplay* display = x11Display(window);
    if (display == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<X11EventWait>(new X11EventWait(display));
}

X11EventWait::X11EventWait(_XDisplay* display)
    : display_(display), socket_(ConnectionNumber(display)) {}

bool X11EventWait::hasInput() {
    return inputWithin(0);
}

bool X11EventWait::waitForInput(int timeoutMs) {
    XFlush(display_);
    return inputWithin(timeoutMs);
}

// An interrupted poll counts as input: the signal may be one SDL turns into
// an event, and only a look through SDL delivers it.
bool X11EventWait::inputWithin(int timeoutMs) {
    if (XEventsQueued(display_, QueuedAlready) > 0) {
        return true;
    }
    pollfd socket{socket_, POLLIN, 0};
    return poll(&socket, 1, timeoutMs) != 0;
}

} // namespace platform

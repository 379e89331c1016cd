#pragma once

#include "platform/sdl/X11Desktop.h"

#include <SDL.h>
#include <memory>

namespace platform {

// Looks at and waits on the X server's connection itself. SDL reads the
// socket several times over each time it is asked for events, and an idle
// game asks every 30 ms: here a look that finds nothing costs one poll of
// the socket, and SDL is asked only when there is something to read.
class X11EventWait {
public:
    // Nothing when the window is not on X11.
    static std::unique_ptr<X11EventWait> of(SDL_Window* window);

    // Whether the connection holds something SDL has not taken: events Xlib
    // has already read, or bytes (or a hang-up) on the socket.
    bool hasInput();
    // Sends the requests Xlib holds back, then sleeps until the connection
    // has input, a signal arrives or the time runs out; false only when the
    // time ran out with nothing to read.
    bool waitForInput(int timeoutMs);

private:
    explicit X11EventWait(_XDisplay* display);
    // Events Xlib has read, or input on the socket within the time.
    bool inputWithin(int timeoutMs);

    _XDisplay* display_;
    int socket_;
};

} // namespace platform

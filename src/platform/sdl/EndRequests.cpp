#include "platform/sdl/EndRequests.h"

#include "platform/DisplayLoss.h"

#include <X11/Xlib.h>
#include <csignal>

namespace platform {

namespace {

volatile std::sig_atomic_t hangUps = 0;

void onHangUp(int) {
    hangUps = 1;
}

XIOErrorHandler xlibHandler = nullptr;

// Xlib ends the process after this returns, whatever it returns; its own
// handler, called last, says which connection broke and exits with 1.
int onBrokenConnection(::Display* display) {
    reportDisplayLost();
    if (xlibHandler != nullptr)
        xlibHandler(display);
    return 0;
}

} // namespace

void catchHangUp() {
    struct sigaction current {};
    if (sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
        return;
    struct sigaction caught {};
    caught.sa_handler = onHangUp;
    sigemptyset(&caught.sa_mask);
    caught.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &caught, nullptr);
}

bool takeHangUp() {
    if (hangUps == 0)
        return false;
    hangUps = 0;
    return true;
}

void watchX11Connection() {
    const XIOErrorHandler previous = XSetIOErrorHandler(onBrokenConnection);
    if (previous != onBrokenConnection)
        xlibHandler = previous;
}

} // namespace platform

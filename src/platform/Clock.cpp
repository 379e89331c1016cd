#include "platform/Clock.h"

#include "platform/Installed.h"
#include "platform/sdl/MonotonicClock.h"

namespace platform {

namespace {
Installed<Clock> installed{&makeMonotonicClock};
}

Clock& clock() {
    return installed.get();
}

void installClock(std::unique_ptr<Clock> clock) {
    installed.install(std::move(clock));
}

} // namespace platform

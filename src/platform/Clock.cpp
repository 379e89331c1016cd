/*
 * Keeps the process's clock in one file-local slot, filled by installClock() and read through
 * clock().
 */
#include "platform/Clock.h"

#include "platform/Installed.h"

namespace platform {

namespace {
Installed<Clock> installed{"clock"};
}

Clock& clock() {
    return installed.get();
}

void installClock(std::shared_ptr<Clock> clock) {
    installed.install(std::move(clock));
}

} // namespace platform

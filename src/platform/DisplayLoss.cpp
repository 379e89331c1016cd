/*
 * Keeps the display-lost handler in one atomic slot that reporting empties before it calls.
 */
#include "platform/DisplayLoss.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<DisplayLostHandler> handler{nullptr};
}

void setDisplayLostHandler(DisplayLostHandler replacement) {
    handler = replacement;
}

void reportDisplayLost() {
    // Of two threads reporting at once, only one gets the handler.
    if (const DisplayLostHandler taken = handler.exchange(nullptr))
        taken();
}

} // namespace platform

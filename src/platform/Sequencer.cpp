/*
 * Keeps the installed music backend in one slot; sequencer() lends a reference, while
 * holdSequencer() shares ownership so that a replacement cannot destroy it.
 */
#include "platform/Sequencer.h"

#include "platform/Installed.h"

namespace platform {

namespace {
Installed<Sequencer> installed{"sequencer"};
}

Sequencer& sequencer() {
    return installed.get();
}

std::shared_ptr<Sequencer> holdSequencer() {
    return installed.hold();
}

void installSequencer(std::shared_ptr<Sequencer> backend) {
    installed.install(std::move(backend));
}

} // namespace platform

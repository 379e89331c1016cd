/*
 * Keeps the process's audio backend in one file-local slot, which the accessor, the holder and the
 * installer share.
 */
#include "platform/Audio.h"

#include "platform/Installed.h"

namespace platform {

namespace {
Installed<Audio> installed{"audio"};
}

Audio& audio() {
    return installed.get();
}

std::shared_ptr<Audio> holdAudio() {
    return installed.hold();
}

void installAudio(std::shared_ptr<Audio> backend) {
    installed.install(std::move(backend));
}

} // namespace platform

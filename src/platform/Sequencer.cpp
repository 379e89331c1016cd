#include "platform/Sequencer.h"

#include "platform/Installed.h"
#include "platform/sdl/SdlAudio.h"

namespace platform {

namespace {
Installed<Sequencer> installed{
    []() -> std::unique_ptr<Sequencer> { return std::make_unique<SdlSequencer>(); }};
}

Sequencer& sequencer() {
    return installed.get();
}

void installSequencer(std::unique_ptr<Sequencer> backend) {
    installed.install(std::move(backend));
}

} // namespace platform

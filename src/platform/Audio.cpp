#include "platform/Audio.h"

#include "platform/Installed.h"
#include "platform/sdl/SdlAudio.h"

namespace platform {

namespace {
Installed<Audio> installed{[]() -> std::unique_ptr<Audio> { return std::make_unique<SdlAudio>(); }};
}

Audio& audio() {
    return installed.get();
}

void installAudio(std::unique_ptr<Audio> backend) {
    installed.install(std::move(backend));
}

} // namespace platform

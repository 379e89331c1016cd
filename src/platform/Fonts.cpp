#include "platform/Fonts.h"

#include "platform/Installed.h"
#include "platform/sdl/FreeTypeFonts.h"

namespace platform {

namespace {
Installed<Fonts> installed{&makeFreeTypeFonts};
}

Fonts& fonts() {
    return installed.get();
}

void installFonts(std::unique_ptr<Fonts> fonts) {
    installed.install(std::move(fonts));
}

} // namespace platform

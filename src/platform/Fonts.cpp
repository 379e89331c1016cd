/*
 * Keeps the installed font backend in one slot that installFonts fills and fonts() reads.
 */
#include "platform/Fonts.h"

#include "platform/Installed.h"

namespace platform {

namespace {
Installed<Fonts> installed{"fonts"};
}

Fonts& fonts() {
    return installed.get();
}

void installFonts(std::shared_ptr<Fonts> fonts) {
    installed.install(std::move(fonts));
}

} // namespace platform

/*
 * Creates the real backends, some through factory functions and some directly, and hands each to
 * its install function, which makes it the one the program uses.
 */
#include "platform/sdl/DesktopPlatform.h"

#include "platform/sdl/FreeTypeFonts.h"
#include "platform/sdl/MonotonicClock.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/SdlShell.h"

#include <memory>

namespace platform {

void installDesktopPlatform() {
    installClock(makeMonotonicClock());
    installDisplay(makeSdlDisplay());
    installFonts(makeFreeTypeFonts());
    installShell(makeSdlShell());
    installAudio(std::make_unique<SdlAudio>());
    installSequencer(std::make_unique<SdlSequencer>());
}

} // namespace platform

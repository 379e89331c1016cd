#pragma once

#include "platform/headless/HeadlessClock.h"
#include "platform/headless/HeadlessDisplay.h"
#include "platform/headless/HeadlessFonts.h"
#include "platform/headless/HeadlessShell.h"

#include <cstdint>

namespace platform {

// Installs fresh headless clock, display, fonts and shell together (the
// display moves the clock it is given) and hands the test a reference to
// each. They stay installed until replaced.
struct HeadlessPlatform {
    HeadlessClock& clock;
    HeadlessDisplay& display;
    HeadlessFonts& fonts;
    HeadlessShell& shell;

    static HeadlessPlatform install(std::uint32_t startMs = 0);
};

} // namespace platform

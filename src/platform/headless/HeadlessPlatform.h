#pragma once

#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessClock.h"
#include "platform/headless/HeadlessDisplay.h"
#include "platform/headless/HeadlessFonts.h"
#include "platform/headless/HeadlessShell.h"

#include <cstdint>

namespace platform {

// Installs a fresh headless backend for every service (the display moves the
// clock it is given) and hands the test a reference to each. They stay
// installed until replaced; sound objects built on the audio backend keep it
// alive after that.
struct HeadlessPlatform {
    HeadlessClock& clock;
    HeadlessDisplay& display;
    HeadlessFonts& fonts;
    HeadlessShell& shell;
    HeadlessAudio& audio;
    HeadlessSequencer& sequencer;

    static HeadlessPlatform install(std::uint32_t startMs = 0);
};

} // namespace platform

#pragma once

// Linking the support library gives a test program the process-wide sound
// object `g_sound` (sound/OSound.h) that the boards and the game play on. It is
// built before main() on a headless audio backend of its own, which it holds,
// so nothing is heard, every effect played is recorded, and installing other
// backends later leaves it working.

#include "platform/headless/HeadlessAudio.h"

namespace test_support {

// The backend `g_sound` plays on.
platform::HeadlessAudio& ProcessSoundBackend();

} // namespace test_support

#pragma once

// A test program that uses ProcessSoundBackend() gets a sound object for the
// process-wide `g_sound` (sound/OSound.h) that the boards and the game play on.
// It is built before main() on a headless audio backend of its own, which it
// holds, so nothing is heard, every effect played is recorded, and installing
// other backends later leaves it working. Without it `g_sound` stays null and
// the boards play silently.

#include "platform/headless/HeadlessAudio.h"

namespace test_support {

// The backend `g_sound` plays on.
platform::HeadlessAudio& ProcessSoundBackend();

} // namespace test_support

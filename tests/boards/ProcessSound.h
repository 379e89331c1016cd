#pragma once

// The process-wide sound object of the test program, on the headless audio
// backend so that nothing is heard and every effect played is recorded.

#include "platform/headless/HeadlessAudio.h"

namespace boards_test {

// The backend the program's sound object plays on.
platform::HeadlessAudio& HeadlessSound();

} // namespace boards_test

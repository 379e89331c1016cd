// The test program's process-wide sound object, which the boards play their
// cascade on, built on the headless audio backend so nothing is heard.
#include "platform/headless/HeadlessAudio.h"
#include "sound/OSound.h"

#include <memory>

namespace {

// Installed before the sound object below is built, which the order of
// definitions in one file guarantees.
bool InstallHeadlessAudio() {
    platform::installAudio(std::make_unique<platform::HeadlessAudio>());
    return true;
}

const bool g_audioInstalled = InstallHeadlessAudio();

OSound sound;

} // namespace

OSound* g_sound = &sound;

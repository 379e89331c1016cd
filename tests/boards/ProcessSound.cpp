#include "ProcessSound.h"

#include "sound/OSound.h"

#include <memory>

namespace boards_test {
namespace {

// Installed before the sound object below is built, which the order of
// definitions in one file guarantees.
platform::HeadlessAudio* InstallHeadlessAudio() {
    auto audio = std::make_unique<platform::HeadlessAudio>();
    platform::HeadlessAudio* installed = audio.get();
    platform::installAudio(std::move(audio));
    return installed;
}

platform::HeadlessAudio* const g_headlessAudio = InstallHeadlessAudio();

OSound sound;

} // namespace

platform::HeadlessAudio& HeadlessSound() {
    return *g_headlessAudio;
}

} // namespace boards_test

OSound* g_sound = &boards_test::sound;

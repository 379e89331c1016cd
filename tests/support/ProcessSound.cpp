#include "support/ProcessSound.h"

#include "platform/Audio.h"
#include "sound/OSound.h"

#include <memory>

namespace test_support {
namespace {

// Installed before the sound object below is built, which the order of
// definitions in one file guarantees.
platform::HeadlessAudio* InstallProcessSoundBackend() {
    auto audio = std::make_shared<platform::HeadlessAudio>();
    platform::installAudio(audio);
    return audio.get();
}

platform::HeadlessAudio* const g_processSoundBackend = InstallProcessSoundBackend();

// The test program's process-wide sound, on the backend above.
struct ProcessSound {
    ProcessSound() { g_sound = &sound; }
    OSound sound;
} g_processSound;

} // namespace

platform::HeadlessAudio& ProcessSoundBackend() {
    return *g_processSoundBackend;
}

} // namespace test_support

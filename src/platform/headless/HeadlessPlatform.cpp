/*
 * Builds one set of test backends, passes their ownership to the platform's install functions and
 * returns references through which a test scripts and inspects them.
 */
#include "platform/headless/HeadlessPlatform.h"

#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Fonts.h"
#include "platform/Sequencer.h"
#include "platform/Shell.h"

#include <memory>

namespace platform {

HeadlessPlatform HeadlessPlatform::install(std::uint32_t startMs) {
    auto clock = std::make_shared<HeadlessClock>(startMs);
    auto display = std::make_shared<HeadlessDisplay>(clock);
    auto fonts = std::make_shared<HeadlessFonts>();
    auto shell = std::make_shared<HeadlessShell>();
    auto audio = std::make_shared<HeadlessAudio>();
    auto sequencer = std::make_shared<HeadlessSequencer>();
    // The references must be bound before the moves below empty the pointers; moving a shared_ptr
    // leaves its object in place, so they stay valid.
    HeadlessPlatform installed{*clock, *display, *fonts, *shell, *audio, *sequencer};
    installClock(std::move(clock));
    installDisplay(std::move(display));
    installFonts(std::move(fonts));
    installShell(std::move(shell));
    installAudio(std::move(audio));
    installSequencer(std::move(sequencer));
    return installed;
}

} // namespace platform

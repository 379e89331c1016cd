// Backends are installed on purpose: the headless installer covers every
// service, the desktop one installs the real backend of every service, and a
// program that asks for a service nobody installed ends at once with a
// message that says what to call.
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Fonts.h"
#include "platform/Sequencer.h"
#include "platform/Shell.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/DesktopPlatform.h"
#include "platform/sdl/SdlAudio.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The name is spliced into the expected message, so it must be the word the message uses; two
// entries may share it.
struct ServiceCase {
    const char* name;
    std::function<void()> uninstall;
    std::function<void()> use;
};

// Audio and sequencer appear twice because the hold functions must end the process just as the
// plain accessors do.
const ServiceCase kServices[] = {
    {"display", [] { platform::installDisplay(nullptr); }, [] { platform::display(); }},
    {"clock", [] { platform::installClock(nullptr); }, [] { platform::clock(); }},
    {"fonts", [] { platform::installFonts(nullptr); }, [] { platform::fonts(); }},
    {"shell", [] { platform::installShell(nullptr); }, [] { platform::shell(); }},
    {"audio", [] { platform::installAudio(nullptr); }, [] { platform::audio(); }},
    {"audio", [] { platform::installAudio(nullptr); }, [] { platform::holdAudio(); }},
    {"sequencer", [] { platform::installSequencer(nullptr); }, [] { platform::sequencer(); }},
    {"sequencer", [] { platform::installSequencer(nullptr); }, [] { platform::holdSequencer(); }},
};

TEST(InstalledBackends, AServiceNobodyInstalledEndsTheProcessWithAMessage) {
    // This style runs the test binary afresh for each child instead of only forking, so threads
    // already running in this process cannot upset the check.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    for (const ServiceCase& service : kServices) {
        SCOPED_TRACE(service.name);
        // The block runs in the child, so the backends of this process stay installed while the
        // child drops one and asks for it.
        EXPECT_DEATH(
            {
                service.uninstall();
                service.use();
            },
            std::string("no ") + service.name +
                " backend is installed.*installDesktopPlatform.*HeadlessPlatform::install");
    }
}

TEST(InstalledBackends, TheHeadlessInstallerCoversEveryService) {
    const auto fake = platform::HeadlessPlatform::install();
    EXPECT_EQ(&platform::display(), &fake.display);
    EXPECT_EQ(&platform::clock(), &fake.clock);
    EXPECT_EQ(&platform::fonts(), &fake.fonts);
    EXPECT_EQ(&platform::shell(), &fake.shell);
    EXPECT_EQ(&platform::audio(), &fake.audio);
    EXPECT_EQ(&platform::sequencer(), &fake.sequencer);
}

TEST(InstalledBackends, TheDesktopInstallerInstallsTheRealBackends) {
    // The drivers are chosen before the backends are made, so SDL needs neither screen nor sound
    // card; the last argument overwrites a value already set.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::installDesktopPlatform();
    EXPECT_NE(dynamic_cast<platform::SdlAudio*>(&platform::audio()), nullptr);
    EXPECT_NE(dynamic_cast<platform::SdlSequencer*>(&platform::sequencer()), nullptr);
    EXPECT_NE(platform::clock().milliseconds() + 1, 0u);
    platform::Font arial;
    arial.face = "Arial";
    EXPECT_TRUE(platform::fonts().measure(arial, "x"));
    // Puts fakes back, so that later tests in the same process do not run on the SDL backends.
    platform::HeadlessPlatform::install();
}

TEST(InstalledBackends, AHeldBackendOutlivesItsReplacement) {
    platform::HeadlessPlatform::install();
    const std::shared_ptr<platform::Audio> held = platform::holdAudio();
    const std::weak_ptr<platform::Audio> watched = held;
    platform::HeadlessPlatform::install();
    // The held object is still alive, so its address cannot have been reused: a different one
    // proves that the second install made a new backend.
    EXPECT_NE(held.get(), &platform::audio());
    EXPECT_NE(held->line(platform::AudioLine::Wave), nullptr) << "the held backend still answers";
    EXPECT_FALSE(watched.expired());
}

} // namespace

#include "platform/headless/HeadlessPlatform.h"

#include <memory>

namespace platform {

HeadlessPlatform HeadlessPlatform::install(std::uint32_t startMs) {
    auto clock = std::make_unique<HeadlessClock>(startMs);
    auto display = std::make_unique<HeadlessDisplay>(*clock);
    auto fonts = std::make_unique<HeadlessFonts>();
    auto shell = std::make_unique<HeadlessShell>();
    HeadlessPlatform installed{*clock, *display, *fonts, *shell};
    installClock(std::move(clock));
    installDisplay(std::move(display));
    installFonts(std::move(fonts));
    installShell(std::move(shell));
    return installed;
}

} // namespace platform

#pragma once

#include "platform/headless/HeadlessPlatform.h"
#include "support/RecordingWindow.h"

#include <cstdint>

namespace test_support {

// The game's window: borderless, 800 × 600, 30 ms frames, on a fresh headless
// platform whose clock starts at `startMs`.
struct HeadlessWindowFixture {
    platform::HeadlessPlatform fake;
    RecordingWindow window;

    explicit HeadlessWindowFixture(std::uint32_t startMs = 1000)
        : fake(platform::HeadlessPlatform::install(startMs)) {
        window.backgroundColor = 0;
        window.noCaption = true;
        window.noResizeFrame = true;
        window.SetFramePeriod(30);
    }

    bool create() {
        return window.Create("Lumavale", "OMainWindow", 800, 600, OWindow::kShowNormal);
    }
};

} // namespace test_support

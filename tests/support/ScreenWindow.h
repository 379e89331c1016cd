#pragma once

// A window for screen tests on a fresh headless platform: a 30 ms frame
// period, a cursor and a clipboard the test sets, and a log of what the
// screens presented.

#include "framework/window/OWindow.h"
#include "platform/headless/HeadlessPlatform.h"

#include <string>
#include <vector>

namespace test_support {

struct Presented {
    int x, y, width, height;
    bool operator==(const Presented& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

class ScreenWindow {
public:
    ScreenWindow() : fake(platform::HeadlessPlatform::install()) { window.SetFramePeriod(30); }
    OWindow* get() { return &window; }
    void SetCursor(int x, int y) { fake.display.setCursor({x, y}); }
    void SetClipboard(const std::string& text) { fake.display.setClipboard(text); }
    // What was presented since the last call, in client pixels.
    std::vector<Presented> TakePresents() {
        std::vector<Presented> out;
        const auto& presents = fake.display.presents();
        for (std::size_t i = seen; i < presents.size(); ++i) {
            const auto& p = presents[i];
            out.push_back(
                {p.x, p.y, p.source.right - p.source.left, p.source.bottom - p.source.top});
        }
        seen = presents.size();
        return out;
    }

    platform::HeadlessPlatform fake;

private:
    OWindow window;
    std::size_t seen = 0;
};

} // namespace test_support

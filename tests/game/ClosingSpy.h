#pragma once

#include "framework/OEngine.h"

#include <utility>
#include <vector>

namespace gametest {

// A screen to show dialogs over: it hears how each one was closed.
class ClosingSpy : public OEngine {
public:
    explicit ClosingSpy(OWindow* window) : OEngine(window, 0, 0, 800, 600) {}
    void OnChildClosed(OEngine* child, int result) override { closes.emplace_back(child, result); }

    std::vector<std::pair<OEngine*, int>> closes;
};

} // namespace gametest

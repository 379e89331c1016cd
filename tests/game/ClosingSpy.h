#pragma once

#include "framework/screen/OEngine.h"
#include "platform/Keys.h"

#include <utility>
#include <vector>

namespace gametest {

// A screen to show dialogs over: it hears how each one was closed.
class ClosingSpy : public OEngine {
public:
    explicit ClosingSpy(OWindow* hostWindow) : OEngine(hostWindow, 0, 0, 800, 600) {}
    void OnChildClosed(OEngine* child, int result) override { closes.emplace_back(child, result); }

    std::vector<std::pair<OEngine*, int>> closes;
};

// The ways a player leaves a dialog with one OK button, and the result each
// hands to the screen below.
struct OkEnterOrEsc {
    const char* name;
    bool click; // on OK; otherwise the key is pressed
    int key;
    int result;
};
inline const OkEnterOrEsc kOkEnterOrEsc[] = {{"OK clicked", true, 0, 0},
                                             {"Enter", false, platform::vk::Return, 0},
                                             {"Esc", false, platform::vk::Escape, 1}};

} // namespace gametest

#pragma once

#include "framework/window/OWindow.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

// One line of a window's call log: the handler's name and its two arguments
// ("KeyDown 18 4", "MouseMove 401 302").
inline std::string CallLine(const char* handler, int a, int b) {
    std::ostringstream line;
    line << handler << ' ' << a << ' ' << b;
    return line.str();
}

// A window that writes every handler call into a log, one line per call
// ("KeyDown 18 4"), and lets a test hook into the ticks.
class RecordingWindow : public OWindow {
public:
    std::vector<std::string> calls;
    std::vector<int> ticks;
    std::function<void(int)> onTick;
    std::function<void()> onMouseMove;
    bool createResult = true;
    int destroyed = 0;

    bool OnCreate() override {
        calls.push_back("Create");
        return createResult;
    }
    void OnDestroy() override {
        ++destroyed;
        calls.push_back("Destroy");
    }
    void OnCloseRequest() override {
        calls.push_back("CloseRequest");
        OWindow::OnCloseRequest();
    }
    void OnActivate() override { calls.push_back("Activate"); }
    void OnTick(int elapsedMs) override {
        ticks.push_back(elapsedMs);
        if (onTick) {
            onTick(elapsedMs);
        }
    }
    void OnPaint() override { calls.push_back("Paint"); }
    void OnMouseMove(int pointX, int pointY) override {
        record("MouseMove", pointX, pointY);
        if (onMouseMove) {
            onMouseMove();
        }
    }
    void OnLButtonDown(int pointX, int pointY) override { record("LButtonDown", pointX, pointY); }
    void OnRButtonDown(int pointX, int pointY) override { record("RButtonDown", pointX, pointY); }
    void OnLButtonUp(int pointX, int pointY) override { record("LButtonUp", pointX, pointY); }
    void OnRButtonUp(int pointX, int pointY) override { record("RButtonUp", pointX, pointY); }
    void OnLButtonDblClk(int pointX, int pointY) override {
        record("LButtonDblClk", pointX, pointY);
    }
    void OnKeyDown(int vk, int modifiers) override { record("KeyDown", vk, modifiers); }
    void OnKeyUp(int vk, int modifiers) override { record("KeyUp", vk, modifiers); }
    void OnChar(int ch, int modifiers) override { record("Char", ch, modifiers); }
    void OnSize() override { calls.push_back("Size"); }

    // The calls made by events, without the ones every run makes.
    std::vector<std::string> eventCalls() const {
        std::vector<std::string> result;
        for (const std::string& call : calls) {
            if (call != "Create" && call != "Destroy" && call != "Paint") {
                result.push_back(call);
            }
        }
        return result;
    }

private:
    void record(const char* name, int a, int b) { calls.push_back(CallLine(name, a, b)); }
};

} // namespace test_support

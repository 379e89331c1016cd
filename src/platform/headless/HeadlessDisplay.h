#pragma once

#include "platform/Display.h"
#include "platform/Frame.h"
#include "platform/headless/HeadlessClock.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A display without a screen, for tests. Events are scripted, each ready at a
// time of the headless clock; waiting moves that clock to the next event or
// the timeout. Presents are composed into a frame the test reads, and every
// window service is recorded or set by the test.
class HeadlessDisplay final : public Display {
public:
    struct Present {
        Rect source;
        int x = 0;
        int y = 0;
    };

    struct Bounds {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    explicit HeadlessDisplay(std::shared_ptr<HeadlessClock> clock);

    // Scripting.
    // The event is ready now (stamped with the clock's time).
    void post(Event event);
    // The event becomes ready when the clock reaches `time`.
    void postAt(std::uint32_t time, Event event);
    // A key typed the way the real backend reports it: key down, the control
    // character the key types (Backspace, Tab, Enter, Esc), key up.
    void pressKey(int key, int modifiers = 0);
    std::size_t pendingEvents() const { return queue_.size(); }

    // Settings a test makes.
    void setCursor(Point cursor) { cursor_ = cursor; }
    void setModifiers(int modifiers) { modifiers_ = modifiers; }
    void setLeftButtonDown(bool down) { leftButtonDown_ = down; }
    void setForeground(bool foreground) { foreground_ = foreground; }
    void setScreenSize(Size size) { screenSize_ = size; }
    void setClipboard(std::optional<std::string> oemText) { clipboard_ = std::move(oemText); }
    void refuseFullScreen(bool refuse) { refuseFullScreen_ = refuse; }
    void failRegisterClass(bool fail) { failRegister_ = fail; }
    void failCreateWindow(bool fail) { failCreate_ = fail; }

    // What a test observes.
    const std::string& className() const { return className_; }
    const std::string& title() const { return title_; }
    const WindowStyle& style() const { return style_; }
    bool windowOpen() const { return open_; }
    bool visible() const { return visible_; }
    bool minimized() const { return minimized_; }
    bool fullScreen() const { return fullScreen_; }
    const std::vector<Bounds>& boundsLog() const { return boundsLog_; }
    const std::vector<Present>& presents() const { return presents_; }
    // Forgets the bounds and presents seen so far, which a long session
    // would otherwise keep growing.
    void forgetRecords() {
        boundsLog_ = {};
        presents_ = {};
    }
    int flushes() const { return flushes_; }
    // The frame's pixel at (x, y) of the client area as 0xRRGGBB.
    std::uint32_t pixel(int x, int y) const { return frame_.pixel(x, y); }
    const Frame& frame() const { return frame_; }

    // Display.
    bool registerClass(const std::string& className) override;
    bool createWindow(const std::string& title, Size client, const WindowStyle& style) override;
    void destroyWindow() override;
    Size clientSize() override { return client_; }
    void show(bool minimized) override;
    void setBounds(int x, int y, int width, int height) override;
    void minimize() override;
    void restore() override;
    bool isForeground() override { return foreground_; }
    bool setFullScreen(bool on) override;
    bool pollEvent(Event& event) override;
    void waitEvent(int timeoutMs) override;
    void present(const ConstPixelRows& image, const Rect& source, int x, int y) override;
    void flush() override;
    Point cursorPosition() override { return cursor_; }
    int modifiers() override { return modifiers_; }
    bool leftButtonDown() override { return leftButtonDown_; }
    Size screenSize() override { return screenSize_; }
    std::optional<std::string> clipboardText() override { return clipboard_; }

private:
    bool ready(const Event& event) const;

    std::shared_ptr<HeadlessClock> clock_;
    std::deque<Event> queue_;
    Frame frame_;

    std::string className_;
    std::string title_;
    WindowStyle style_;
    Size client_;
    bool open_ = false;
    bool visible_ = false;
    bool shown_ = false; // show was called since the window was made
    bool minimized_ = false;
    bool fullScreen_ = false;

    Point cursor_;
    int modifiers_ = 0;
    bool leftButtonDown_ = false;
    bool foreground_ = true;
    Size screenSize_{1024, 768};
    std::optional<std::string> clipboard_;
    bool refuseFullScreen_ = false;
    bool failRegister_ = false;
    bool failCreate_ = false;

    std::vector<Bounds> boundsLog_;
    std::vector<Present> presents_;
    int flushes_ = 0;
};

} // namespace platform

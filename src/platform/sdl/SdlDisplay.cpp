// The real display: one SDL2 window on X11 (Wayland only when there is no X
// server, since the game places its window itself), the persistent frame
// shown through a Presenter, and SDL's events turned into the game's.
//
// What it does not do: show more than one window, follow the desktop's
// double-click time (the window applies its own rule), or change the
// display's mode: full screen is the desktop's own mode with the frame scaled
// into it, letterboxed (granted by the window manager, or, where none runs,
// by the window covering the display itself).

#include "platform/sdl/SdlDisplay.h"

#include "platform/Codepage.h"
#include "platform/Frame.h"
#include "platform/Keys.h"
#include "platform/sdl/EndRequests.h"
#include "platform/sdl/LeakSuppressions.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/Presenter.h"
#include "platform/sdl/SdlKeys.h"
#include "platform/sdl/X11Desktop.h"
#include "platform/sdl/X11EventWait.h"

#include <SDL.h>
#include <deque>
#include <utility>
#include <vector>

namespace platform {

namespace {

// SDL's look for events also keeps its own house (the screen saver, input
// methods, its quit event for SIGTERM and SIGINT): where looks are skipped
// for want of input, one still comes at least this often.
constexpr Uint32 LongestWithoutLook = 100;

class SdlDisplay final : public Display {
public:
    SdlDisplay() = default;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    ~SdlDisplay() override {
        destroyWindow();
        if (videoReady_) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    bool registerClass(const std::string& className) override {
        if (videoReady_) {
            return true;
        }
        SDL_SetMainReady();
        className_ = className;
        // Placement and the drag need X11; its default priority lets
        // SDL_VIDEODRIVER in the environment choose another (tests pick dummy).
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11,wayland", SDL_HINT_DEFAULT);
        // Like the game's original window, this one only hears the mouse
        // while the pointer is over it.
        SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
        // A click that gives the window the focus is still a click, as the
        // game expects: SDL would drop any press within 10 ms of gaining the
        // focus, and where the focus follows the pointer that is a player's
        // first click on the board.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // The window surface stays the video driver's own framebuffer (on
        // X11 a shared-memory image), never a texture drawn by a renderer,
        // the costly way without a GPU; the environment may still say else.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        videoReady_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (videoReady_) {
            catchHangUp();
            if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
                watchX11Connection();
            }
        }
        return videoReady_;
    }

    bool createWindow(const std::string& title, Size client, const WindowStyle& style) override {
        destroyWindow();
        Uint32 flags = SDL_WINDOW_HIDDEN;
        if (!style.caption) {
            flags |= SDL_WINDOW_BORDERLESS;
        }
        if (style.resizeFrame) {
            flags |= SDL_WINDOW_RESIZABLE;
        }
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   client.width, client.height, flags);
        if (window_ == nullptr) {
            return false;
        }
        presenter_ = makePresenter(window_);
        if (!presenter_) {
            destroyWindow();
            return false;
        }
        frame_ = std::make_unique<Frame>(
            FrameWidth, FrameHeight, static_cast<std::uint32_t>(style.backgroundColor) & 0xFFFFFF);
        SDL_GetWindowPosition(window_, &position_.x, &position_.y);
        setX11WindowClass(window_, className_);
        x11Wait_ = X11EventWait::of(window_);
        SDL_StartTextInput();
        return true;
    }

    void destroyWindow() override {
        x11Wait_.reset();
        presenter_.reset();
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
        }
        window_ = nullptr;
        shown_ = false;
        frame_.reset();
        pending_.clear();
        fullScreen_ = false;
        coveredByWindow_ = false;
    }

    Size clientSize() override {
        Size size;
        if (window_ != nullptr) {
            SDL_GetWindowSize(window_, &size.width, &size.height);
        }
        return size;
    }

    void show(bool minimized) override {
        if (window_ == nullptr) {
            return;
        }
        SDL_ShowWindow(window_);
        shown_ = true;
        if (minimized) {
            SDL_MinimizeWindow(window_);
        } else {
            SDL_RaiseWindow(window_);
        }
        redrawAll_ = true;
    }

    void setBounds(int x, int y, int width, int height) override {
        if (window_ == nullptr || fullScreen_) {
            return;
        }
        SDL_SetWindowSize(window_, width, height);
        SDL_SetWindowPosition(window_, x, y);
        if (shown_) {
            SDL_ShowWindow(window_);
        }
        position_ = {x, y};
        redrawAll_ = true;
    }

    void minimize() override {
        if (window_ != nullptr) {
            SDL_MinimizeWindow(window_);
        }
    }

    void restore() override {
        if (window_ != nullptr) {
            SDL_RestoreWindow(window_);
        }
    }

    bool isForeground() override {
        return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
    }

    bool setFullScreen(bool on) override {
        if (window_ == nullptr) {
            return false;
        }
        if (on == fullScreen_) {
            return true;
        }
        if (on) {
            if (!coverDisplay()) {
                leaveFullScreen();
                return false;
            }
            fullScreen_ = true;
        } else {
            leaveFullScreen();
        }
        redrawAll_ = true;
        return true;
    }

    bool pollEvent(Event& event) override {
        if (pending_.empty()) {
            pump();
        }
        if (pending_.empty()) {
            return false;
        }
        event = pending_.front();
        pending_.pop_front();
        return true;
    }

    void waitEvent(int timeoutMs) override {
        if (!pending_.empty() || timeoutMs <= 0) {
            return;
        }
        if (!x11Wait_) {
            SDL_WaitEventTimeout(nullptr, timeoutMs);
            return;
        }
        lastWait_ = x11Wait_->waitForInput(timeoutMs) ? WaitOutcome::Input : WaitOutcome::Quiet;
    }

    void present(const ConstPixelRows& image, const Rect& source, int x, int y) override {
        if (frame_) {
            frame_->compose(image, source, x, y);
        }
    }

    void flush() override {
        if (!frame_) {
            return;
        }
        const std::vector<Rect> changed = frame_->takeDirty();
        if (changed.empty() && !redrawAll_) {
            return;
        }
        // After an expose, a resize or a lost device the whole frame is
        // shown again; otherwise only what changed.
        presenter_->show(*frame_, changed, redrawAll_, fullScreen_);
        redrawAll_ = false;
    }

    Point cursorPosition() override {
        const PointerState pointer = screenPointer();
        const int x = pointer.x;
        const int y = pointer.y;
        if (window_ == nullptr) {
            return {x, y};
        }
        if (!fullScreen_) {
            // The position last asked for, not SDL's idea of where the window
            // is: X11 reports moves late, and a window that follows the
            // pointer would chase its own old positions.
            return {x - position_.x, y - position_.y};
        }
        SDL_Rect bounds{};
        SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &bounds);
        return letterbox().toFrame({x - bounds.x, y - bounds.y});
    }

    int modifiers() override { return keyModifiersOf(static_cast<Uint16>(SDL_GetModState())); }

    bool leftButtonDown() override { return screenPointer().leftDown; }

    Size screenSize() override {
        SDL_DisplayMode mode{};
        const int index = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : 0;
        if (SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &mode) != 0) {
            return {};
        }
        return {mode.w, mode.h};
    }

    std::optional<std::string> clipboardText() override {
        if (!videoReady_ || !SDL_HasClipboardText()) {
            return std::nullopt;
        }
        char* text = SDL_GetClipboardText();
        if (text == nullptr) {
            return std::nullopt;
        }
        std::string oem = utf8ToCp437(text);
        SDL_free(text);
        return oem;
    }

private:
    // The pointer on the screen now. On X11 the server is asked: SDL keeps
    // its answer until a relative motion arrives, and absolute pointers
    // (tablets, touch screens, virtual machines, remote desktops) send none,
    // so a window that followed SDL's answer would stand still under them.
    PointerState screenPointer() {
        if (const std::optional<PointerState> pointer = x11Pointer(window_)) {
            return *pointer;
        }
        PointerState pointer;
        const Uint32 buttons = SDL_GetGlobalMouseState(&pointer.x, &pointer.y);
        pointer.leftDown = (buttons & SDL_BUTTON_LMASK) != 0;
        return pointer;
    }

    // Where the frame stands in the window now: the presenters place it the
    // same way, so a pointer maps to the frame pixel shown under it.
    Letterbox letterbox() {
        return Letterbox({FrameWidth, FrameHeight}, clientSize(), fullScreen_);
    }

    // Window pixels to frame pixels: the same in a window, scaled back in
    // full screen.
    Point framePoint(int x, int y) {
        return fullScreen_ ? letterbox().toFrame({x, y}) : Point{x, y};
    }

    // Desktop full screen where a window manager grants it; without one
    // nobody answers that request, so the borderless window covers the
    // display itself (the window's stored rectangle puts it back).
    bool coverDisplay() {
        coveredByWindow_ = !hasWindowManager(window_);
        if (!coveredByWindow_) {
            return SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
        }
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &bounds) != 0) {
            return false;
        }
        SDL_SetWindowPosition(window_, bounds.x, bounds.y);
        SDL_SetWindowSize(window_, bounds.w, bounds.h);
        return true;
    }

    void leaveFullScreen() {
        if (!coveredByWindow_) {
            SDL_SetWindowFullscreen(window_, 0);
        }
        coveredByWindow_ = false;
        fullScreen_ = false;
    }

    // Moves SDL's waiting events into the queue in the game's terms. Runs of
    // pointer moves collapse into the last one, as the game's original
    // platform reports only where the pointer is when it looks.
    void pump() {
        // A hang-up is a close like SDL's quit event for SIGTERM and SIGINT.
        if (takeHangUp()) {
            queue(Event::ofType(EventType::Close));
        }
        if (!sdlMayHaveEvents()) {
            return;
        }
        lastLook_ = SDL_GetTicks();
        SDL_Event sdlEvent;
        while (SDL_PollEvent(&sdlEvent)) {
            translate(sdlEvent);
        }
    }

    // Whether asking SDL could find anything. Off X11 it always could. A wait
    // that ran out has just found the socket empty: the look that follows it
    // does not ask the socket again.
    bool sdlMayHaveEvents() {
        if (!x11Wait_) {
            return true;
        }
        const WaitOutcome waited = std::exchange(lastWait_, WaitOutcome::Unknown);
        if (waited == WaitOutcome::Input || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) ||
            SDL_GetTicks() - lastLook_ >= LongestWithoutLook) {
            return true;
        }
        return waited != WaitOutcome::Quiet && x11Wait_->hasInput();
    }

    void queue(const Event& event) {
        if (event.type == EventType::MouseMove && !pending_.empty() &&
            pending_.back().type == EventType::MouseMove) {
            pending_.back() = event;
            return;
        }
        pending_.push_back(event);
    }

    void translate(const SDL_Event& sdlEvent) {
        switch (sdlEvent.type) {
        case SDL_MOUSEMOTION: {
            const Point at = framePoint(sdlEvent.motion.x, sdlEvent.motion.y);
            queue(stamped(Event::mouseMove(at.x, at.y), sdlEvent.motion.timestamp));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            translateButton(sdlEvent.button);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            translateKey(sdlEvent.key);
            break;
        case SDL_TEXTINPUT:
            for (char byte : utf8ToCp1252(sdlEvent.text.text)) {
                queue(stamped(Event::typed(static_cast<unsigned char>(byte), modifiers()),
                              sdlEvent.text.timestamp));
            }
            break;
        case SDL_WINDOWEVENT:
            translateWindowEvent(sdlEvent.window);
            break;
        case SDL_QUIT:
            queue(stamped(Event::ofType(EventType::Close), sdlEvent.quit.timestamp));
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // A renderer's texture lost its contents: flush shows the whole frame.
            redrawAll_ = true;
            queue(Event::ofType(EventType::Paint));
            break;
        default:
            break;
        }
    }

    void translateButton(const SDL_MouseButtonEvent& button) {
        if (button.button != SDL_BUTTON_LEFT && button.button != SDL_BUTTON_RIGHT) {
            return;
        }
        const MouseButton which =
            button.button == SDL_BUTTON_LEFT ? MouseButton::Left : MouseButton::Right;
        const Point at = framePoint(button.x, button.y);
        const Event event = button.type == SDL_MOUSEBUTTONDOWN
                                ? Event::buttonDown(which, at.x, at.y)
                                : Event::buttonUp(which, at.x, at.y);
        queue(stamped(event, button.timestamp));
    }

    void translateKey(const SDL_KeyboardEvent& key) {
        const int virtualKey = virtualKeyOf(key.keysym);
        if (virtualKey == 0) {
            return;
        }
        const int held = keyModifiersOf(key.keysym.mod);
        if (key.type == SDL_KEYUP) {
            queue(stamped(Event::keyUp(virtualKey, held), key.timestamp));
            return;
        }
        queue(stamped(Event::keyDown(virtualKey, held), key.timestamp));
        // SDL's text input leaves out the control characters these keys type.
        const int character = controlCharacter(virtualKey);
        if (character >= 0) {
            queue(
                stamped(Event::typed(static_cast<unsigned char>(character), held), key.timestamp));
        }
    }

    void translateWindowEvent(const SDL_WindowEvent& window) {
        switch (window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            queue(stamped(Event::ofType(EventType::Activate), window.timestamp));
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MINIMIZED: {
            Event event = stamped(Event::ofType(EventType::Size), window.timestamp);
            if (window.event != SDL_WINDOWEVENT_MINIMIZED) {
                const Size client = clientSize();
                event.x = client.width;
                event.y = client.height;
            }
            queue(event);
            redrawAll_ = true;
            break;
        }
        case SDL_WINDOWEVENT_EXPOSED:
            redrawAll_ = true;
            queue(stamped(Event::ofType(EventType::Paint), window.timestamp));
            break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            redrawAll_ = true;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            queue(stamped(Event::ofType(EventType::Close), window.timestamp));
            break;
        default:
            break;
        }
    }

    static Event stamped(Event event, Uint32 timestamp) {
        event.time = timestamp;
        return event;
    }

    bool videoReady_ = false;
    SDL_Window* window_ = nullptr;
    // Placing a window that was never shown leaves it hidden.
    bool shown_ = false;
    std::unique_ptr<Presenter> presenter_;
    std::unique_ptr<Frame> frame_;
    Point position_;
    std::string className_;
    bool fullScreen_ = false;
    bool coveredByWindow_ = false;
    bool redrawAll_ = true;
    std::deque<Event> pending_;
    // Set on X11 only; see X11EventWait.h.
    std::unique_ptr<X11EventWait> x11Wait_;
    // What the last wait on the X connection ended with: input or a signal,
    // or its time running out; Unknown once a look has followed it.
    enum class WaitOutcome { Unknown, Input, Quiet };
    WaitOutcome lastWait_ = WaitOutcome::Unknown;
    Uint32 lastLook_ = 0;
};

} // namespace

std::unique_ptr<Display> makeSdlDisplay() {
    return std::make_unique<SdlDisplay>();
}

} // namespace platform

// Sanitizer builds: see LeakSuppressions.h. The reserved name is the one
// LeakSanitizer calls.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return platform::ThirdPartyLeaks;
}

/*
 * Runs one platform window from creation to exit. Create opens it and lets OnCreate decide whether
 * to go on, ShowAndUpdate makes it visible, and Run then polls events and ticks until quit_ is
 * set. Dispatch sorts each event to a virtual handler, with helpers for buttons, keys and resizing
 * that hold back or reinterpret some of them. Destroy takes the window down and sets quit_, so a
 * handler can end the loop from inside an event or a tick.
 */
#include "framework/window/OWindow.h"

#include "framework/image/OBitmap.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Keys.h"
#include "platform/Shell.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The size a window gets when Create is given none.
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

// Keys pressed while Alt is held without Ctrl, and F10, are the system's
// (window menu keys): the handlers hear only Alt itself and Alt+F4. With Ctrl
// also held (AltGr) keys and characters are ordinary.
bool IsSystemKey(const platform::Event& event) {
    // Shift is masked out, so Alt+Shift with a key still counts as a system key. With Ctrl held as
    // well, the masked value is no longer ModAlt alone and the key is ordinary. F10 counts
    // whatever modifiers are held.
    const int held = event.modifiers & (platform::ModAlt | platform::ModCtrl);
    return held == platform::ModAlt || event.key == platform::vk::F10;
}

} // namespace

OWindow::OWindow() = default;

OWindow::~OWindow() {
    // Covers the ways out that never reach Destroy, such as a failed OnCreate or a Quit event.
    // OnDestroy is not called from here.
    if (created_) {
        platform::display().destroyWindow();
    }
}

bool OWindow::OnCreate() {
    // Create succeeds only for a derived class that overrides this to return true.
    return false;
}
void OWindow::OnDestroy() {}

void OWindow::OnCloseRequest() {
    // The flag must be set before Close, which would otherwise call back into this handler without
    // end. An override that calls Close has to keep the same order; one that returns without
    // closing declines the request.
    closeConfirmed = true;
    Close();
}

void OWindow::OnActivate() {}
void OWindow::OnTick(int) {}
void OWindow::OnPaint() {}
void OWindow::OnMouseMove(int, int) {}
void OWindow::OnLButtonDown(int, int) {}
void OWindow::OnRButtonDown(int, int) {}
void OWindow::OnLButtonUp(int, int) {}
void OWindow::OnRButtonUp(int, int) {}
void OWindow::OnLButtonDblClk(int, int) {}
void OWindow::OnKeyDown(int, int) {}
void OWindow::OnKeyUp(int, int) {}
void OWindow::OnChar(int, int) {}
void OWindow::OnSize() {}

void OWindow::RestoreOrMinimize(bool restore) {
    if (restore) {
        platform::display().restore();
    } else {
        platform::display().minimize();
    }
}

bool OWindow::Create(const char* windowTitle, const char* className, int w, int h, int show) {
    if (w != 0) {
        this->width = w;
    }
    if (h != 0) {
        this->height = h;
    }
    this->showCommand = show;
    platform::Display& display = platform::display();
    if (!display.registerClass(className != nullptr ? className : "")) {
        platform::shell().messageBox("Error", "Can't register window class");
        return false;
    }
    // One missing side replaces both: a request for 800 by 0 opens at 640 by 480, not at 800 by
    // 480.
    const bool defaultSize = w == 0 || h == 0;
    const platform::Size size{defaultSize ? kDefaultWidth : w, defaultSize ? kDefaultHeight : h};
    platform::WindowStyle style;
    style.caption = !noCaption;
    style.resizeFrame = !noResizeFrame;
    style.backgroundColor = backgroundColor;
    const char* const shownTitle = windowTitle != nullptr ? windowTitle : "";
    if (!display.createWindow(shownTitle, size, style)) {
        platform::shell().messageBox("Error", "Can't create window");
        return false;
    }
    created_ = true;
    // Copying one byte less than the buffer holds leaves the zero at its end in place, so a longer
    // title is cut and stays terminated.
    std::strncpy(this->title, shownTitle, sizeof this->title - 1);
    // The stored size becomes the client area the platform really gave, replacing the requested
    // one, before OnCreate can read it.
    const platform::Size client = display.clientSize();
    this->width = client.width;
    this->height = client.height;
    if (OnCreate()) {
        return true;
    }
    OnDestroy();
    return false;
}

void OWindow::ShowAndUpdate() {
    // Only kShowMinimized is told apart; any other show command shows the window normally.
    platform::display().show(showCommand == kShowMinimized);
    // Draws the first frame directly instead of waiting for a Paint event.
    OnPaint();
}

int OWindow::Run() {
    platform::Display& display = platform::display();
    platform::Clock& clock = platform::clock();
    lastTick = clock.milliseconds();
    while (!quit_) {
        platform::Event event;
        if (display.pollEvent(event)) {
            Dispatch(event);
            continue;
        }
        const std::uint32_t now = clock.milliseconds();
        // The subtraction is unsigned and so survives the clock's wrap: from 0xFFFFFFF0 to
        // 0x00000054 it gives 100.
        const auto elapsed = static_cast<std::int32_t>(now - lastTick);
        if (elapsed >= framePeriod) {
            // Lost time is not made up with extra ticks. With a period of 100, a delay of 250
            // gives one OnTick(250), and the next period counts from now.
            lastTick = now;
            OnTick(elapsed);
            display.flush();
            continue;
        }
        // Events may have drawn something since the last tick, so the display is flushed before
        // the loop sleeps. The wait is at least 1 ms, because elapsed is below the period here.
        display.flush();
        display.waitEvent(framePeriod - elapsed);
    }
    OnDestroy();
    return exitCode_;
}

void OWindow::SetFramePeriod(int ms) {
    // With a period of 0 every idle turn would tick, and the loop would never reach its wait.
    framePeriod = std::max(ms, 1);
}

int OWindow::GetFramePeriod() const {
    return framePeriod;
}

void OWindow::SetPosition(int left, int top, int w, int h) {
    // Returning before anything is stored keeps the windowed rectangle intact, which
    // LeaveFullScreen needs to put the window back.
    if (fullScreen) {
        return;
    }
    this->x = left;
    this->y = top;
    if (w != 0) {
        this->width = w;
    }
    if (h != 0) {
        this->height = h;
    }
    platform::display().setBounds(this->x, this->y, this->width, this->height);
}

void OWindow::Close() {
    if (closeConfirmed) {
        Destroy();
    } else {
        OnCloseRequest();
    }
}

void OWindow::GetCursorPos(int* cursorX, int* cursorY) {
    const platform::Point cursor = platform::display().cursorPosition();
    *cursorX = cursor.x;
    *cursorY = cursor.y;
}

void OWindow::GetScreenSize(int* screenWidth, int* screenHeight) {
    const platform::Size screen = platform::display().screenSize();
    *screenWidth = screen.width;
    *screenHeight = screen.height;
}

int OWindow::GetModifiers() {
    return platform::display().modifiers();
}

bool OWindow::IsForeground() {
    return platform::display().isForeground();
}

bool OWindow::IsLeftButtonDown() {
    return platform::display().leftButtonDown();
}

void OWindow::GetClipboardText(char* dst, int max) {
    if (dst == nullptr) {
        return;
    }
    const auto text = platform::display().clipboardText();
    std::size_t count = 0;
    if (text && max > 0) {
        // A max of 0 or less skips the copy, yet the terminator is still written, so dst needs
        // room for at least one byte.
        count = std::min(text->size(), static_cast<std::size_t>(max));
        std::memcpy(dst, text->data(), count);
    }
    dst[count] = '\0';
}

void OWindow::BlitBitmap(const OBitmap* image, int destX, int destY, const Rect* source) {
    if (image == nullptr || !image->HasPixels()) {
        return;
    }
    Rect area{0, 0, image->Width(), image->Height()};
    if (source != nullptr) {
        area.left = source->left;
        area.top = source->top;
        // A source with swapped edges is turned to run right and down from its left and top: left
        // 50 and right 20 give an area from 50 to 80.
        area.right = source->left + std::abs(source->right - source->left);
        area.bottom = source->top + std::abs(source->bottom - source->top);
    }
    // The stride is negated because the rows lie bottom up in memory: starting from row 0, each
    // next row down the picture is at a lower address.
    const platform::ConstPixelRows rows{image->Row(0),
                                        -static_cast<std::ptrdiff_t>(image->Stride()),
                                        image->Width(), image->Height()};
    platform::display().present(rows, area, destX + area.left, destY + area.top);
}

void OWindow::Dispatch(const platform::Event& event) {
    using platform::EventType;
    switch (event.type) {
    case EventType::MouseMove:
        OnMouseMove(event.x, event.y);
        break;
    case EventType::ButtonDown:
    case EventType::ButtonUp:
        DispatchButton(event);
        break;
    case EventType::KeyDown:
    case EventType::KeyUp:
        DispatchKey(event);
        break;
    case EventType::Character:
        if (!IsSystemKey(event)) {
            // The cast makes codes above 127 negative: 0xE9 arrives as -23.
            OnChar(static_cast<signed char>(event.character), GetModifiers());
        }
        break;
    case EventType::Activate:
        activated = true;
        OnActivate();
        break;
    case EventType::Size:
        DispatchSize(event);
        break;
    case EventType::Paint:
        OnPaint();
        break;
    case EventType::Close:
        // A Close event does not go through OnCloseRequest; only Close asks it.
        Destroy();
        break;
    case EventType::Quit:
        // Ends the loop but leaves the window itself to the destructor.
        quit_ = true;
        exitCode_ = event.code;
        break;
    }
}

void OWindow::DispatchButton(const platform::Event& event) {
    const bool left = event.button == platform::MouseButton::Left;
    if (event.type == platform::EventType::ButtonUp) {
        if (left) {
            OnLButtonUp(event.x, event.y);
        } else {
            OnRButtonUp(event.x, event.y);
        }
        return;
    }
    if (!left) {
        // A right press breaks the sequence, so left, right, left is never a double click.
        pressTracked_ = false;
        OnRButtonDown(event.x, event.y);
    } else if (IsDoubleClick(event)) {
        OnLButtonDblClk(event.x, event.y);
    } else {
        OnLButtonDown(event.x, event.y);
    }
}

bool OWindow::IsDoubleClick(const platform::Event& event) {
    // Both limits are tight: a second press 499 ms after the first counts and one at 500 does not,
    // and 2 pixels away counts while 3 does not.
    const bool second = pressTracked_ && event.time - pressTime_ < DoubleClickMs &&
                        std::abs(event.x - pressX_) <= kDoubleClickDistance &&
                        std::abs(event.y - pressY_) <= kDoubleClickDistance;
    // A double click ends the sequence: the press after it starts a new one.
    pressTracked_ = !second;
    // Recorded for every left press, so one that came too late or too far away becomes the
    // possible first half of the next pair.
    pressTime_ = event.time;
    pressX_ = event.x;
    pressY_ = event.y;
    return second;
}

void OWindow::DispatchKey(const platform::Event& event) {
    const bool down = event.type == platform::EventType::KeyDown;
    // The event's own modifiers decide whether the key is a system key, while the handler is given
    // the modifiers held now.
    if (!IsSystemKey(event)) {
        if (down) {
            OnKeyDown(event.key, GetModifiers());
        } else {
            OnKeyUp(event.key, GetModifiers());
        }
        return;
    }
    // Of the system keys only Alt and the press of F4 are acted on; the rest, F10 among them, are
    // dropped here.
    if (event.key == platform::vk::Menu) {
        if (down) {
            OnKeyDown(platform::vk::Menu, GetModifiers());
        } else {
            OnKeyUp(platform::vk::Menu, GetModifiers());
        }
    } else if (down && event.key == platform::vk::F4) {
        Close();
        // Alt+F4 closes the window even when OnCloseRequest declined.
        Destroy();
    }
}

void OWindow::DispatchSize(const platform::Event& event) {
    // For a Size event x and y carry the new client size. A minimised window reports 0, which
    // leaves the flag set until the window comes back.
    if (activated && !fullScreen && event.x != 0 && event.y != 0) {
        platform::display().setBounds(x, y, width, height);
        activated = false;
    }
    OnSize();
}

void OWindow::Destroy() {
    // The two guards make a second call harmless, which Alt+F4 relies on, and keep the exit code
    // of a Quit event that came first.
    if (created_) {
        platform::display().destroyWindow();
        created_ = false;
    }
    if (!quit_) {
        quit_ = true;
        exitCode_ = 0;
    }
}

// The test display: no screen, no real time. It keeps the game's contract of
// the real display (one window, events in the game's terms, a persistent
// frame) and records what the game asked of it. What it does not do: draw
// anything anywhere but its frame, or make events by itself other than the
// Paint a shown window gets.

#include "platform/headless/HeadlessDisplay.h"

#include "platform/Keys.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// Signed distance from `from` to `to` on the wrapping 32-bit clock.
std::int32_t until(std::uint32_t from, std::uint32_t to) {
    // Unsigned subtraction wraps before the cast, so until(0xFFFFFFF0, 0x10) gives 32 and the
    // reverse gives -32. The sign is right only while the two times lie less than 2^31 ms apart.
    return static_cast<std::int32_t>(to - from);
}

} // namespace

HeadlessDisplay::HeadlessDisplay(std::shared_ptr<HeadlessClock> clock)
    : clock_(std::move(clock)), frame_(FrameWidth, FrameHeight, 0) {}

void HeadlessDisplay::post(Event event) {
    postAt(clock_->milliseconds(), event);
}

void HeadlessDisplay::postAt(std::uint32_t time, Event event) {
    event.time = time;
    const std::uint32_t now = clock_->milliseconds();
    // Ordering by distance from now keeps the queue right across a wrap of the counter.
    // upper_bound places the event behind those of equal time, so events posted at one moment come
    // out in posting order, which pressKey relies on.
    const auto later = std::upper_bound(
        queue_.begin(), queue_.end(), event,
        [now](const Event& a, const Event& b) { return until(now, a.time) < until(now, b.time); });
    queue_.insert(later, event);
}

void HeadlessDisplay::pressKey(int key, int modifiers) {
    post(Event::keyDown(key, modifiers));
    const int character = controlCharacter(key);
    // A negative result means the key types no control character, so only the down and up events
    // are posted.
    if (character >= 0) {
        post(Event::typed(static_cast<unsigned char>(character), modifiers));
    }
    post(Event::keyUp(key, modifiers));
}

bool HeadlessDisplay::registerClass(const std::string& className) {
    if (failRegister_) {
        return false;
    }
    className_ = className;
    return true;
}

bool HeadlessDisplay::createWindow(const std::string& title, Size client,
                                   const WindowStyle& style) {
    if (failCreate_) {
        return false;
    }
    title_ = title;
    client_ = client;
    style_ = style;
    open_ = true;
    visible_ = false;
    shown_ = false;
    frame_.fill(static_cast<std::uint32_t>(style.backgroundColor) & 0xFFFFFF);
    return true;
}

void HeadlessDisplay::destroyWindow() {
    open_ = false;
    visible_ = false;
    shown_ = false;
    fullScreen_ = false;
}

void HeadlessDisplay::show(bool minimized) {
    visible_ = true;
    shown_ = true;
    minimized_ = minimized;
    if (!minimized) {
        post(Event::ofType(EventType::Paint));
    }
}

void HeadlessDisplay::setBounds(int x, int y, int width, int height) {
    // A call made in full screen is dropped before it reaches the log, so boundsLog_ holds only
    // bounds that took effect.
    if (fullScreen_) {
        return;
    }
    boundsLog_.push_back({x, y, width, height});
    client_ = {width, height};
    if (shown_) {
        visible_ = true;
    }
}

void HeadlessDisplay::minimize() {
    minimized_ = true;
    post(Event::ofType(EventType::Size));
}

void HeadlessDisplay::restore() {
    minimized_ = false;
    // minimize leaves client_ alone, so the event carries the size from before, or the one
    // setBounds gave in the meantime.
    Event event = Event::ofType(EventType::Size);
    event.x = client_.width;
    event.y = client_.height;
    post(event);
}

bool HeadlessDisplay::setFullScreen(bool on) {
    // Only entering can be refused; leaving full screen succeeds even while refusal is set.
    if (on && refuseFullScreen_) {
        return false;
    }
    fullScreen_ = on;
    return true;
}

bool HeadlessDisplay::ready(const Event& event) const {
    return until(clock_->milliseconds(), event.time) <= 0;
}

bool HeadlessDisplay::pollEvent(Event& event) {
    // The queue is sorted by time, so if the front is not ready, nothing behind it is either.
    if (queue_.empty() || !ready(queue_.front())) {
        return false;
    }
    event = queue_.front();
    queue_.pop_front();
    if (event.type == EventType::KeyDown || event.type == EventType::KeyUp ||
        event.type == EventType::Character) {
        // Modifiers change when a key event is delivered, not when it is posted, so modifiers()
        // agrees with the event being handled. This replaces a value given to setModifiers.
        modifiers_ = event.modifiers;
    }
    return true;
}

void HeadlessDisplay::waitEvent(int timeoutMs) {
    if (timeoutMs <= 0 || (!queue_.empty() && ready(queue_.front()))) {
        return;
    }
    std::int32_t wait = timeoutMs;
    if (!queue_.empty()) {
        // The front is known not to be ready here, so the distance is positive. With the clock at
        // 100, an event at 130 and a timeout of 50, the clock moves 30; with an empty queue it
        // moves the full 50.
        wait = std::min(wait, until(clock_->milliseconds(), queue_.front().time));
    }
    clock_->advance(static_cast<std::uint32_t>(wait));
}

void HeadlessDisplay::present(const ConstPixelRows& image, const Rect& source, int x, int y) {
    presents_.push_back({source, x, y});
    frame_.compose(image, source, x, y);
}

void HeadlessDisplay::flush() {
    ++flushes_;
    // Clears the pending dirty state as a real flush would, though there is no screen to copy it
    // to.
    frame_.takeDirty();
}

} // namespace platform

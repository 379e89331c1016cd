/*
 * Keeps the process's one display in a slot that installDisplay fills and display() reads, and
 * builds Event values. The event builders chain back to ofType: each takes a simpler event and
 * overwrites what differs, so fields a builder does not set keep the defaults declared in Event.
 * None of them sets the time, which stays 0 unless the caller fills it in.
 */
#include "platform/Display.h"

#include "platform/Installed.h"

namespace platform {

namespace {
Installed<Display> installed{"display"};
}

Display& display() {
    return installed.get();
}

void installDisplay(std::shared_ptr<Display> display) {
    installed.install(std::move(display));
}

Event Event::mouseMove(int x, int y) {
    Event event = ofType(EventType::MouseMove);
    event.x = x;
    event.y = y;
    return event;
}

Event Event::buttonDown(MouseButton button, int x, int y) {
    Event event = mouseMove(x, y);
    // The type goes in after mouseMove has run, since that call writes its own.
    event.type = EventType::ButtonDown;
    event.button = button;
    return event;
}

Event Event::buttonUp(MouseButton button, int x, int y) {
    Event event = buttonDown(button, x, y);
    event.type = EventType::ButtonUp;
    return event;
}

Event Event::keyDown(int key, int modifiers) {
    Event event = ofType(EventType::KeyDown);
    event.key = key;
    event.modifiers = modifiers;
    return event;
}

Event Event::keyUp(int key, int modifiers) {
    Event event = keyDown(key, modifiers);
    event.type = EventType::KeyUp;
    return event;
}

Event Event::typed(unsigned char character, int modifiers) {
    Event event = ofType(EventType::Character);
    event.character = character;
    event.modifiers = modifiers;
    return event;
}

Event Event::ofType(EventType type) {
    Event event;
    event.type = type;
    return event;
}

Event Event::quit(int code) {
    Event event = ofType(EventType::Quit);
    event.code = code;
    return event;
}

} // namespace platform

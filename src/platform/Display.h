#pragma once

#include "platform/Pixels.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {

enum class EventType {
    MouseMove,
    ButtonDown,
    ButtonUp,
    KeyDown,
    KeyUp,
    Character,
    Activate, // the window gained or lost the focus
    Size,     // the client area changed size; 0 × 0 when minimised
    Paint,    // the window's contents were lost and must be drawn again
    Close,    // the desktop asks the window to close
    Quit,     // the loop must end with `code`
};

enum class MouseButton { Left, Right };

// One input or window event, already in the game's terms: client pixels,
// Windows virtual-key numbers, KeyModifiers bits and cp1252 characters.
struct Event {
    EventType type = EventType::Paint;
    // Milliseconds on a clock of the backend's choice: only the difference
    // between two events' times means anything (the double-click rule).
    std::uint32_t time = 0;
    int x = 0; // mouse position, or the new client width (Size)
    int y = 0; // mouse position, or the new client height (Size)
    MouseButton button = MouseButton::Left;
    int key = 0;       // KeyDown, KeyUp
    int modifiers = 0; // KeyModifiers held when the event happened
    unsigned char character = 0;
    int code = 0; // Quit

    static Event mouseMove(int x, int y);
    static Event buttonDown(MouseButton button, int x, int y);
    static Event buttonUp(MouseButton button, int x, int y);
    static Event keyDown(int key, int modifiers = 0);
    static Event keyUp(int key, int modifiers = 0);
    static Event typed(unsigned char character, int modifiers = 0);
    static Event ofType(EventType type);
    static Event quit(int code);
};

// How the one window looks.
struct WindowStyle {
    bool caption = true;
    bool resizeFrame = true;
    int backgroundColor = 0xFFFFFF; // 0xRRGGBB, shown where nothing was presented
};

// The size of the frame that presents are composed into: the game's largest
// screen. Full screen shows this frame scaled to the display.
constexpr int FrameWidth = 800;
constexpr int FrameHeight = 600;

// The one application window, its events, and presenting pixels in it.
class Display {
public:
    virtual ~Display() = default;

    // Makes the display service ready for a program of this class name;
    // false when there is no display to use.
    virtual bool registerClass(const std::string& className) = 0;
    // Creates the window, hidden, with a client area of the given size.
    virtual bool createWindow(const std::string& title, Size client, const WindowStyle& style) = 0;
    virtual void destroyWindow() = 0;
    virtual Size clientSize() = 0;

    virtual void show(bool minimized) = 0;
    // Moves and sizes the window (client area). A window shown before is
    // shown again (after a minimise); one never shown stays hidden until
    // show, so that nothing of it appears before the program is ready.
    virtual void setBounds(int x, int y, int width, int height) = 0;
    virtual void minimize() = 0;
    virtual void restore() = 0;
    // The window is the one the user is working in.
    virtual bool isForeground() = 0;
    // Full screen shows the frame scaled to the whole display; false when
    // the switch is refused, and the window is then as it was.
    virtual bool setFullScreen(bool on) = 0;

    // The next pending event; false when none is pending. Never blocks.
    virtual bool pollEvent(Event& event) = 0;
    // Returns when an event is pending or after timeoutMs, whichever is first.
    virtual void waitEvent(int timeoutMs) = 0;

    // Copies the source rectangle of the image into the frame, its top-left
    // at (x, y) of the client area; clipped to both.
    virtual void present(const ConstPixelRows& image, const Rect& source, int x, int y) = 0;
    // Shows what was presented since the last flush; called once per loop pass.
    virtual void flush() = 0;

    // The pointer in client pixels; outside the window it is negative or
    // beyond the client size.
    virtual Point cursorPosition() = 0;
    // KeyModifiers held now.
    virtual int modifiers() = 0;
    virtual bool leftButtonDown() = 0;
    // The desktop's size in pixels.
    virtual Size screenSize() = 0;
    // The clipboard's text as OEM (code page 437) bytes; nothing when the
    // clipboard cannot be read or holds no text.
    virtual std::optional<std::string> clipboardText() = 0;
};

// The installed display; asking before one was installed ends the process with a message.
Display& display();
void installDisplay(std::shared_ptr<Display> display);

} // namespace platform

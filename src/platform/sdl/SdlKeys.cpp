// Key numbers for the SDL backend: SDL's layout-aware key codes and its
// physical scan codes become the virtual-key numbers the game was written for.

#include "platform/sdl/SdlKeys.h"

#include "platform/Keys.h"

namespace platform {

namespace {

// Expects a scan code from SDL_SCANCODE_KP_1 to SDL_SCANCODE_KP_0. Nothing here checks that; the
// range test in keyOfScancode is what keeps the table index within 0 to 9.
int keypadKey(SDL_Scancode scancode, bool numLock) {
    // SDL numbers the keypad 1 … 9 then 0; without Num Lock the keys move
    // the caret, as on Windows.
    static constexpr int WithoutNumLock[10] = {vk::End,   vk::Down,  vk::Next, vk::Left,
                                               vk::Clear, vk::Right, vk::Home, vk::Up,
                                               vk::Prior, vk::Insert};
    // Keypad 1 gives index 0 and keypad 0 gives 9, so WithoutNumLock must stay in SDL's order:
    // keypad 5 has index 4, which is vk::Clear.
    const int index = scancode - SDL_SCANCODE_KP_1;
    if (numLock) {
        // Keypad 0 comes last in SDL's run but first in the virtual keys, so the sum would give it
        // Numpad0 + 10. Keypad 7 has index 6 and becomes Numpad0 + 7.
        return scancode == SDL_SCANCODE_KP_0 ? vk::Numpad0 : vk::Numpad0 + 1 + index;
    }
    return WithoutNumLock[index];
}

// Maps a key by its position alone. Runs that are consecutive in both numberings are handled by
// offset, and the switch takes the rest, with 0 for a key that has no entry.
int keyOfScancode(SDL_Scancode scancode, bool numLock) {
    // Reached for a letter position when the layout's own code is not a to z, as with a Cyrillic
    // layout; the key then counts as the Latin letter at that position.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return vk::LetterA + (scancode - SDL_SCANCODE_A);
    }
    // SDL places the top row's 0 after 9, so it falls outside this run and has its own case in the
    // switch.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return vk::Digit0 + 1 + (scancode - SDL_SCANCODE_1);
    }
    // SDL numbers F13 and above in a separate run, so they end in the default case and yield 0.
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return vk::F1 + (scancode - SDL_SCANCODE_F1);
    }
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_0) {
        return keypadKey(scancode, numLock);
    }
    switch (scancode) {
    case SDL_SCANCODE_0:
        return vk::Digit0;
    case SDL_SCANCODE_BACKSPACE:
        return vk::Back;
    case SDL_SCANCODE_TAB:
        return vk::Tab;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER:
        return vk::Return;
    case SDL_SCANCODE_ESCAPE:
        return vk::Escape;
    case SDL_SCANCODE_SPACE:
        return vk::Space;
    // Left and right modifier keys share one number, so the result does not tell which side was
    // pressed.
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
        return vk::Shift;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
        return vk::Control;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
        return vk::Menu;
    case SDL_SCANCODE_PAUSE:
        return vk::Pause;
    case SDL_SCANCODE_CAPSLOCK:
        return vk::Capital;
    case SDL_SCANCODE_PAGEUP:
        return vk::Prior;
    case SDL_SCANCODE_PAGEDOWN:
        return vk::Next;
    case SDL_SCANCODE_END:
        return vk::End;
    case SDL_SCANCODE_HOME:
        return vk::Home;
    case SDL_SCANCODE_LEFT:
        return vk::Left;
    case SDL_SCANCODE_UP:
        return vk::Up;
    case SDL_SCANCODE_RIGHT:
        return vk::Right;
    case SDL_SCANCODE_DOWN:
        return vk::Down;
    case SDL_SCANCODE_INSERT:
        return vk::Insert;
    case SDL_SCANCODE_DELETE:
        return vk::Delete;
    // The keypad period lies just past SDL_SCANCODE_KP_0 and never reaches keypadKey, so it has to
    // look at Num Lock itself.
    case SDL_SCANCODE_KP_PERIOD:
        return numLock ? vk::Decimal : vk::Delete;
    case SDL_SCANCODE_KP_MULTIPLY:
        return vk::Multiply;
    case SDL_SCANCODE_KP_PLUS:
        return vk::Add;
    case SDL_SCANCODE_KP_MINUS:
        return vk::Subtract;
    case SDL_SCANCODE_KP_DIVIDE:
        return vk::Divide;
    case SDL_SCANCODE_NUMLOCKCLEAR:
        return vk::NumLock;
    case SDL_SCANCODE_SCROLLLOCK:
        return vk::ScrollLock;
    case SDL_SCANCODE_SEMICOLON:
        return vk::OemSemicolon;
    case SDL_SCANCODE_EQUALS:
        return vk::OemPlus;
    case SDL_SCANCODE_COMMA:
        return vk::OemComma;
    case SDL_SCANCODE_MINUS:
        return vk::OemMinus;
    case SDL_SCANCODE_PERIOD:
        return vk::OemPeriod;
    case SDL_SCANCODE_SLASH:
        return vk::OemSlash;
    case SDL_SCANCODE_GRAVE:
        return vk::OemBacktick;
    case SDL_SCANCODE_LEFTBRACKET:
        return vk::OemOpenBracket;
    case SDL_SCANCODE_BACKSLASH:
        return vk::OemBackslash;
    case SDL_SCANCODE_RIGHTBRACKET:
        return vk::OemCloseBracket;
    case SDL_SCANCODE_APOSTROPHE:
        return vk::OemQuote;
    default:
        return 0;
    }
}

} // namespace

int virtualKeyOf(const SDL_Keysym& key) {
    // The layout decides letters and digits (a French keyboard's A key is 'A');
    // keys whose code is no Latin letter or digit fall back to their position.
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) {
        // SDL's codes for these keys are the lower-case ASCII letters: 'c' is 2 past SDLK_a and
        // gives LetterA + 2.
        return vk::LetterA + (key.sym - SDLK_a);
    }
    // Keypad digits have codes of their own outside this range, so they go on to the scan code
    // lookup, where Num Lock is taken into account.
    if (key.sym >= SDLK_0 && key.sym <= SDLK_9) {
        return vk::Digit0 + (key.sym - SDLK_0);
    }
    return keyOfScancode(key.scancode, (key.mod & KMOD_NUM) != 0);
}

// Each SDL mask covers the left and right key, so either one sets the bit. Left Ctrl with right
// Shift gives ModShift | ModCtrl; other state, such as Caps Lock, is dropped.
int keyModifiersOf(Uint16 sdlModifiers) {
    int modifiers = 0;
    if (sdlModifiers & KMOD_SHIFT) {
        modifiers |= ModShift;
    }
    if (sdlModifiers & KMOD_CTRL) {
        modifiers |= ModCtrl;
    }
    if (sdlModifiers & KMOD_ALT) {
        modifiers |= ModAlt;
    }
    return modifiers;
}

} // namespace platform

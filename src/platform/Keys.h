#pragma once

// Keys and modifiers as the game speaks them: Windows virtual-key numbers and
// the modifier bits, because the handlers, the screens and the stored options
// all use these values.

namespace platform {

// KeyModifiers: the bits passed with every key and character event.
enum KeyModifiers : int {
    ModShift = 1,
    ModCtrl = 2,
    ModAlt = 4,
};

// Virtual-key numbers used by the game and by both backends.
namespace vk {
constexpr int Back = 0x08;
constexpr int Tab = 0x09;
constexpr int Clear = 0x0C; // numpad 5 without Num Lock
constexpr int Return = 0x0D;
constexpr int Shift = 0x10;
constexpr int Control = 0x11;
constexpr int Menu = 0x12; // Alt
constexpr int Pause = 0x13;
constexpr int Capital = 0x14;
constexpr int Escape = 0x1B;
constexpr int Space = 0x20;
constexpr int Prior = 0x21; // Page Up
constexpr int Next = 0x22;  // Page Down
constexpr int End = 0x23;
constexpr int Home = 0x24;
constexpr int Left = 0x25;
constexpr int Up = 0x26;
constexpr int Right = 0x27;
constexpr int Down = 0x28;
constexpr int Insert = 0x2D;
constexpr int Delete = 0x2E;
constexpr int Digit0 = 0x30;  // '0' … '9' are 0x30 … 0x39
constexpr int LetterA = 0x41; // 'A' … 'Z' are 0x41 … 0x5A
constexpr int Numpad0 = 0x60; // numpad digits are 0x60 … 0x69
constexpr int Multiply = 0x6A;
constexpr int Add = 0x6B;
constexpr int Subtract = 0x6D;
constexpr int Decimal = 0x6E;
constexpr int Divide = 0x6F;
constexpr int F1 = 0x70; // F1 … F12 are 0x70 … 0x7B
constexpr int F4 = 0x73;
constexpr int F10 = 0x79;
constexpr int NumLock = 0x90;
constexpr int ScrollLock = 0x91;
constexpr int OemSemicolon = 0xBA;
constexpr int OemPlus = 0xBB;
constexpr int OemComma = 0xBC;
constexpr int OemMinus = 0xBD;
constexpr int OemPeriod = 0xBE;
constexpr int OemSlash = 0xBF;
constexpr int OemBacktick = 0xC0;
constexpr int OemOpenBracket = 0xDB;
constexpr int OemBackslash = 0xDC;
constexpr int OemCloseBracket = 0xDD;
constexpr int OemQuote = 0xDE;
} // namespace vk

// The character a key press types besides its key event when the text input
// of the backend makes none: Backspace 8, Tab 9, Enter 13 and Esc 27, as the
// game's edit field and dialogs expect them. -1 for every other key.
int controlCharacter(int virtualKey);

} // namespace platform

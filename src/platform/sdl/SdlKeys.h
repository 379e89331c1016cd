#pragma once

#include <SDL.h>

namespace platform {

// The Windows virtual-key number of an SDL key; 0 for keys the game has no
// number for. Letters and digits follow the keyboard layout, like the keys
// Windows reports; the numeric keypad follows Num Lock.
int virtualKeyOf(const SDL_Keysym& key);

// KeyModifiers bits of an SDL modifier state.
int keyModifiersOf(Uint16 sdlModifiers);

} // namespace platform

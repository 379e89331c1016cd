#pragma once

namespace platform {

// Installs the real backends for every service: the SDL window, display and
// shell, the monotonic clock, FreeType fonts, and SDL_mixer's audio and MIDI
// sequencer. The program's entry calls it once before building anything that
// uses the platform; nothing else does, so no test reaches a real device by
// accident.
void installDesktopPlatform();

} // namespace platform

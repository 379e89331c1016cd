#pragma once

namespace platform {

// What the program does when its display goes away under it: the desktop
// session ended or the X server died. The backend runs the handler and then
// ends the process as it would have without one, so the handler keeps what
// must not be lost and touches no window.
using DisplayLostHandler = void (*)();

// Replaces the handler; null leaves none.
void setDisplayLostHandler(DisplayLostHandler handler);

// For backends: runs the handler and takes it away, so that it runs at most
// once for each time it was set, even when the handler itself meets the lost
// display again.
void reportDisplayLost();

} // namespace platform

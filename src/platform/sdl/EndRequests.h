#pragma once

// The ways the desktop ends a program that SDL does not report. SDL turns
// SIGTERM and SIGINT into its quit event, which the display passes on as a
// close; these add the terminal hanging up and the X connection breaking.

namespace platform {

// Catches SIGHUP from now on, unless it is ignored (as under nohup), so that
// closing the terminal the game runs in ends it like a close of its window.
void catchHangUp();

// True once for each SIGHUP caught since the last call.
bool takeHangUp();

// Where SDL's display is an X server: once the connection breaks, the
// handler of DisplayLoss.h runs before the process ends as Xlib ends it.
void watchX11Connection();

} // namespace platform

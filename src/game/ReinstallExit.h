#pragma once

// The exit code of a start that found the game's own files missing or
// damaged: after the error box, the loaders that cannot go on end the process
// with it, and the message asks the player to reinstall.
constexpr int kReinstallExitCode = 255;

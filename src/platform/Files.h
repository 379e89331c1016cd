#pragma once

// Reading the game's files: paths relative to the current folder, only
// regular files (a folder, a device such as /dev/zero or a pipe is not a
// file the game reads, and opening one never waits), and never more than the
// reader says its file may hold.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Reads the whole regular file at path into bytes. False, with bytes empty,
// when it is missing, unreadable or not a regular file, or when it holds
// more than maxBytes: its size is checked before any memory is set aside for
// it, no more than maxBytes are ever read, and memory that cannot be had is a
// failure like the others.
bool ReadWholeFile(const char* path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes);

// Makes the folder that holds the running program (its links followed) the
// current folder, so that the game finds its data set and keeps the player's
// file beside itself wherever it was started from. False, the current folder
// unchanged, when the program's own path cannot be had.
bool enterProgramFolder();

} // namespace platform

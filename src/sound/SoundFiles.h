#pragma once

#include <cstdint>
#include <vector>

// Reads the whole file at path into bytes; false when it is missing, unreadable, a folder
// or not read in full. bytes is left empty on failure.
bool ReadWholeFile(const char* path, std::vector<std::uint8_t>& bytes);

// True when path names a regular file that can be opened for reading.
bool CanReadFile(const char* path);

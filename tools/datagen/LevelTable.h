#pragma once

#include <string>

namespace datagen {

// The key under which the game deciphers lumavale.cfg (the game passes its
// nine letters; the cipher uses the first eight).
inline constexpr char kConfigurationKey[] = "Pux840Dov";

// Reads the level values from their source (data/levels.txt), checks that
// every kind and difficulty has all its keys, can be played on every level
// up to its final one and starts inside the play area, and returns the text
// the game reads, as the store's writer lays it out. Stops the tool on any
// fault.
std::string BuildLevelTable(const std::string& sourcePath);

} // namespace datagen

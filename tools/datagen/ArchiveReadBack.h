#pragma once

#include "ArtClip.h"

#include <string>
#include <vector>

namespace datagen {

// Loads every written archive back with the game's own reader, so the
// contact sheet shows what the game will show, JPEG and all. Stops the tool
// when an archive does not load.
std::vector<ArtClip> ReadBackArchives(const std::vector<ArtClip>& written,
                                      const std::string& outputFolder);

} // namespace datagen

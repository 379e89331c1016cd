#pragma once

#include "ArtClip.h"

#include <string>
#include <vector>

namespace datagen {

// Writes every frame of every clip, state by state, into one PNG for a
// person to judge the art.
void WriteContactSheet(const std::vector<ArtClip>& clips, const std::string& path);

// A smaller sheet for the README: the pieces at rest and turning, and the
// side panel's buttons in their three looks.
void WriteShowcase(const std::vector<ArtClip>& clips, const std::string& path);

} // namespace datagen

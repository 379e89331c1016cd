#pragma once

#include "ArtClip.h"

#include <string>
#include <vector>

namespace datagen {

// Every sprite archive of the data set, drawn from the sources in the
// given folder, in the order of their paths' families.
std::vector<ArtClip> MakeArtCatalog(const std::string& sourceFolder);

} // namespace datagen

#pragma once

#include "ArtClip.h"

#include <string>
#include <vector>

namespace datagen {

// The key under which the game deciphers help.dat.
inline constexpr char kHelpKey[] = "BKorvTul";

// Reads the help document's markup source (data/help.txt) and returns the
// text the game shows. The source's line breaks only wrap the source: the
// game turns line feeds into blanks and breaks paragraphs at "<br>", so the
// lines are joined into one. Stops the tool when the document holds a
// carriage return or a tab, or names a picture that is not defined before
// its use or an archive the data set does not hold.
std::string BuildHelpDocument(const std::string& sourcePath, const std::vector<ArtClip>& clips);

} // namespace datagen

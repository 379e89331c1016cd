#pragma once

#include "PictureArt.h"

namespace datagen {

// clp/jpN.clp for N = 0 … 9: the dialog panels with their painted labels
// and questions, and (9) the game screen's 800×600 background. Opaque.
ArtClip MakePanelClip(int number, const PieceGallery& gallery);

} // namespace datagen

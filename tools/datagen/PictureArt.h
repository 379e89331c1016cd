#pragma once

#include "ArtClip.h"

#include <vector>

namespace datagen {

// The pieces the scenes borrow so they share the board's look.
struct PieceGallery {
    std::vector<const ArtImage*> pieces; // frame 0 of pieces 0 … 39
    const ArtImage* shadow = nullptr;
};

// clp/bgN.clp for N = 0 … 14: prompts, titles, pause pictures and the
// difficulty indicator; 5 … 14 are small spares the game loads.
ArtClip MakePictureClip(int number);
// clp/i1.clp, the intro picture.
ArtClip MakeIntroClip(const PieceGallery& gallery);

} // namespace datagen

#pragma once

#include "ArtClip.h"

#include <string>
#include <vector>

namespace datagen {

// One ordinary piece picture as data/pieces.txt describes it.
struct PieceDesign {
    int file = 0; // 1 … 39
    std::string outline;
    std::string mark;
    std::string hue;
};

constexpr int kPieceSize = 44;
constexpr int kPieceFrames = 16;
constexpr int kShadowSize = 50;

// Reads data/pieces.txt; stops the tool on a malformed or incomplete table.
std::vector<PieceDesign> ReadPieceDesigns(const std::string& path);

// clp/set01/NNN.clp for one design: a frame clip of kPieceFrames frames, a
// full turn about the vertical axis starting and ending face on.
ArtClip MakePieceClip(const PieceDesign& design);
// clp/set01/000.clp, the joker.
ArtClip MakeJokerClip();
// clp/set02/002.clp, the soft shadow under every piece, turning with it.
ArtClip MakeShadowClip();

} // namespace datagen

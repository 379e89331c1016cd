#include "ArtCatalog.h"

#include "PieceArt.h"

namespace datagen {

std::vector<ArtClip> MakeArtCatalog(const std::string& sourceFolder) {
    std::vector<ArtClip> clips;
    clips.push_back(MakeJokerClip());
    for (const PieceDesign& design : ReadPieceDesigns(sourceFolder + "/pieces.txt"))
        clips.push_back(MakePieceClip(design));
    clips.push_back(MakeShadowClip());
    return clips;
}

} // namespace datagen

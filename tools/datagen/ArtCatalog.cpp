/*
 * Builds the list of sprite clips in two stages. The joker and the pieces come first, because the
 * panels and the intro are drawn from a gallery that points at the first image of each of those
 * clips and at the shadow. The other clips gather in a second list and are moved over once the
 * gallery has served.
 */
#include "ArtCatalog.h"

#include "ControlArt.h"
#include "DigitArt.h"
#include "PanelArt.h"
#include "PictureArt.h"
#include "PieceArt.h"

namespace datagen {
namespace {

// One state with a single stopped frame that reuses the shadow's first image.
ArtClip SpareBoardClip(const std::string& path, const ArtClip& shadow) {
    ArtClip clip;
    clip.path = path;
    ArtFrame frame;
    frame.image = clip.AddImage(shadow.images.front());
    frame.action = kStop;
    clip.blocks.push_back({frame});
    return clip;
}

} // namespace

std::vector<ArtClip> MakeArtCatalog(const std::string& sourceFolder) {
    std::vector<ArtClip> clips;
    clips.push_back(MakeJokerClip());
    for (const PieceDesign& design : ReadPieceDesigns(sourceFolder + "/pieces.txt"))
        clips.push_back(MakePieceClip(design));
    const ArtClip shadow = MakeShadowClip();

    // The gallery holds bare pointers into clips and shadow, so clips must not change until the
    // last picture drawn from it is done.
    PieceGallery gallery;
    for (const ArtClip& piece : clips)
        gallery.pieces.push_back(&piece.images.front());
    gallery.shadow = &shadow.images.front();

    std::vector<ArtClip> rest;
    rest.push_back(MakeHintButtonClip());
    rest.push_back(shadow);
    rest.push_back(MakeCounterDigitsClip());
    rest.push_back(SpareBoardClip("clp/set02/004.clp", shadow));
    rest.push_back(SpareBoardClip("clp/set02/005.clp", shadow));
    rest.push_back(MakeScoreDigitsClip());
    for (int n = 0; n <= 25; ++n)
        rest.push_back(MakeButtonClip(n));
    for (int n = 0; n <= 14; ++n)
        rest.push_back(MakePictureClip(n));
    for (int n = 0; n <= 9; ++n)
        rest.push_back(MakePanelClip(n, gallery));
    rest.push_back(MakeIntroClip(gallery));
    for (ArtClip& clip : rest)
        clips.push_back(std::move(clip));
    return clips;
}

} // namespace datagen

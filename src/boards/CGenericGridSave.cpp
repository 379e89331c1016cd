// Saving and restoring a board, and exchanging its piece pictures.

#include "boards/CGenericGrid.h"
#include "framework/screen/OClip.h"
#include "framework/screen/OEngine.h"
#include "store/OConfig.h"

#include <algorithm>
#include <memory>

namespace {

const char* const kColoursKey = "gamesave.lastturnballs";
const char* const kCycleCountKey = "gamesave.tc";
constexpr char kSeparator = ' ';

} // namespace

void CGenericGrid::SaveGame(OConfig* store) {
    store->SetIntArray(kColoursKey, lastTurnColours.data(),
                       static_cast<int>(lastTurnColours.size()), kSeparator);
    store->SetInt(kCycleCountKey, cycleCount);
}

std::vector<int> CGenericGrid::ReadSavedColours(OConfig& store) {
    int count = 0;
    std::unique_ptr<int[]> saved(store.GetIntArray(kColoursKey, &count, kSeparator));
    if (!saved || count != CellCount())
        return {};
    std::vector<int> colours(saved.get(), saved.get() + count);
    const bool inRange = std::all_of(colours.begin(), colours.end(), [this](int colour) {
        return colour >= 0 && colour <= colors;
    });
    return inRange ? colours : std::vector<int>{};
}

void CGenericGrid::RestoreGame(OConfig* store) {
    // A store written for another level or another configuration would put
    // pieces off the board or colours without pictures: the board keeps its
    // own fresh fill instead.
    if (!levelInWalk)
        return;
    const std::vector<int> colours = ReadSavedColours(*store);
    if (colours.empty())
        return;

    cycleCount = std::max(0, store->GetInt(kCycleCountKey, 0));
    for (auto& ball : cells)
        ball->ExpireSprites();
    owner->RemoveDeadClips(false);
    cells.clear();
    for (int cell = 0; cell < static_cast<int>(colours.size()); ++cell)
        cells.push_back(NewRestingPiece(cell, colours[cell], kDelayModulus));
    ResetBallVisuals();
    ShowPiecesAppearing();
    UpdateCollectionCounter();
    SnapshotTurn();
    state = BoardState::Appearing;
}

void CGenericGrid::SetPictureSet(const PictureSet* list) {
    // The level's rotation is not applied: colour k now shows entry k.
    pictures = *list;

    for (auto* pieces : {&cells, &risingBalls}) {
        for (auto& ball : *pieces) {
            if (ball)
                ball->picture->lifetime = 0;
        }
    }
    const double iconX = collectionIcon->x;
    const double iconY = collectionIcon->y;
    const double iconDepth = collectionIcon->depth;
    collectionIcon->lifetime = 0;
    // The pieces delete their old pictures as they take the new ones.
    owner->RemoveDeadClips(false);
    collectionIcon.reset();

    for (auto* pieces : {&cells, &risingBalls}) {
        for (auto& ball : *pieces) {
            if (!ball)
                continue;
            ball->ReplacePicture(new OClip(PictureTemplate(ball->colour), 0));
            owner->AddClip(ball->picture.get());
        }
    }
    collectionIcon = std::make_unique<OClip>(PictureTemplate(colors), 0);
    collectionIcon->x = iconX;
    collectionIcon->y = iconY;
    collectionIcon->depth = iconDepth;
    collectionIcon->SetFrame(collectionIconShadow->currentFrame, -1);
    owner->AddClip(collectionIcon.get());
    owner->SortClipsByDepth();
}

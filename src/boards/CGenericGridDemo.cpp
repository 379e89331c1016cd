#include "boards/CGenericGridDemo.h"

#include "framework/OClipButton.h"

#include <utility>

CGenericGridDemo::CGenericGridDemo(OEngine* owner, const PictureSet* pictures,
                                   std::vector<OClip*>* extraClips, OConfig* gameConfig,
                                   std::string prefix, int level)
    : CGenericGrid(owner, pictures, extraClips, gameConfig, std::move(prefix), level) {
    hintButton->visible = false;
}

void CGenericGridDemo::OnLButtonDown(int, int) {}

void CGenericGridDemo::OnRButtonDown(int, int) {}

void CGenericGridDemo::Tick(int elapsedMs) {
    CGenericGrid::Tick(elapsedMs);
    if (state != BoardState::Idle || !FindMove())
        return;
    TryMove(hintCell, hintNeighbour);
}

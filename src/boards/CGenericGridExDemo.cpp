#include "boards/CGenericGridExDemo.h"

#include "framework/OClipButton.h"

#include <utility>

CGenericGridExDemo::CGenericGridExDemo(OEngine* owner, const PictureSet* pictures,
                                       std::vector<OClip*>* extraClips, OConfig* gameConfig,
                                       std::string prefix, int level)
    : CGenericGridEx(owner, pictures, extraClips, gameConfig, std::move(prefix), level) {
    hintButton->visible = false;
}

void CGenericGridExDemo::OnLButtonDown(int, int) {}

void CGenericGridExDemo::OnRButtonDown(int, int) {}

void CGenericGridExDemo::Tick(int elapsedMs) {
    CGenericGridEx::Tick(elapsedMs);
    if (state != BoardState::Idle || !FindMove())
        return;
    // The search tried clockwise turns first; a move it found may turn only
    // the other way.
    TryMove(0, 0);
    if (state == BoardState::Idle)
        TryReverseMove();
}

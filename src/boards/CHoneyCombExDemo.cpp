#include "boards/CHoneyCombExDemo.h"

#include "framework/OClipButton.h"

#include <utility>

CHoneyCombExDemo::CHoneyCombExDemo(OEngine* owner, const PictureSet* pictures,
                                   std::vector<OClip*>* extraClips, OConfig* gameConfig,
                                   std::string prefix, int level)
    : CHoneyCombEx(owner, pictures, extraClips, gameConfig, std::move(prefix), level) {
    hintButton->visible = false;
}

void CHoneyCombExDemo::OnLButtonDown(int, int) {}

void CHoneyCombExDemo::OnRButtonDown(int, int) {}

void CHoneyCombExDemo::Tick(int elapsedMs) {
    CHoneyCombEx::Tick(elapsedMs);
    if (state != BoardState::Idle || !FindMove())
        return;
    // The search tried each triangle clockwise first; a move it found may
    // turn only the other way.
    TryMove(0, 0);
    if (state == BoardState::Idle)
        TryReverseMove();
}

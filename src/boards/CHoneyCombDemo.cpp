#include "boards/CHoneyCombDemo.h"

#include "framework/OClipButton.h"

#include <utility>

CHoneyCombDemo::CHoneyCombDemo(OEngine* owner, const PictureSet* pictures,
                               std::vector<OClip*>* extraClips, OConfig* gameConfig,
                               std::string prefix, int level)
    : CHoneyComb(owner, pictures, extraClips, gameConfig, std::move(prefix), level) {
    hintButton->visible = false;
}

void CHoneyCombDemo::OnLButtonDown(int, int) {}

void CHoneyCombDemo::OnRButtonDown(int, int) {}

void CHoneyCombDemo::Tick(int elapsedMs) {
    CHoneyComb::Tick(elapsedMs);
    if (state != BoardState::Idle || !FindMove())
        return;
    TryMove(hexHintCell, hexHintNeighbour);
}

#pragma once

#include "boards/CHoneyCombEx.h"

// The extended hexagonal board playing by itself while the game is paused: clicks do
// nothing, the hint button is hidden, and whenever the board is idle it plays
// the move its own search finds. Nothing it matches scores.
class CHoneyCombExDemo : public CHoneyCombEx {
public:
    CHoneyCombExDemo(OEngine* owner, const PictureSet* pictures, std::vector<OClip*>* extraClips,
                     OConfig* gameConfig, std::string prefix, int level);

    void OnLButtonDown(int x, int y) override;
    void OnRButtonDown(int x, int y) override;
    void Tick(int elapsedMs) override;
};

#pragma once

#include "boards/CHoneyCombEx.h"
#include "boards/SelfPlaying.h"

// The extended hexagonal board playing by itself while the game is paused: clicks do
// nothing, the hint button is hidden, and whenever the board is idle it plays
// the move its own search finds. Nothing it matches scores.
class CHoneyCombExDemo : public SelfPlaying<CHoneyCombEx> {
public:
    using SelfPlaying::SelfPlaying;

protected:
    void PlayFoundMove() override;
};

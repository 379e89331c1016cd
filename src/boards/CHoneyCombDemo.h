#pragma once

#include "boards/CHoneyComb.h"
#include "boards/SelfPlaying.h"

// The hexagonal board playing by itself while the game is paused: clicks do
// nothing, the hint button is hidden, and whenever the board is idle it plays
// the move its own search finds. Nothing it matches scores.
class CHoneyCombDemo : public SelfPlaying<CHoneyComb> {
public:
    using SelfPlaying::SelfPlaying;

protected:
    void PlayFoundMove() override;
};

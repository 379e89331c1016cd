#pragma once

#include "boards/CGenericGridEx.h"
#include "boards/SelfPlaying.h"

// The extended square board playing by itself while the game is paused: clicks do
// nothing, the hint button is hidden, and whenever the board is idle it plays
// the move its own search finds. Nothing it matches scores.
class CGenericGridExDemo : public SelfPlaying<CGenericGridEx> {
public:
    using SelfPlaying::SelfPlaying;

protected:
    void PlayFoundMove() override;
};

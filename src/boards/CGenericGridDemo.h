#pragma once

#include "boards/CGenericGrid.h"
#include "boards/SelfPlaying.h"

// The plain square board playing by itself while the game is paused: clicks do
// nothing, the hint button is hidden, and whenever the board is idle it plays
// the move its own search finds. Nothing it matches scores.
class CGenericGridDemo : public SelfPlaying<CGenericGrid> {
public:
    using SelfPlaying::SelfPlaying;

protected:
    void PlayFoundMove() override;
};

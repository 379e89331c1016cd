#pragma once

#include "ArtClip.h"

namespace datagen {

// Digit sprites: ten states, state d rolls up to digit d through a few
// passing digits and settles on a last frame that stops.

// clp/num.clp, the score digits: 22×30, gold.
ArtClip MakeScoreDigitsClip();
// clp/set02/003.clp, the board's counters: 20×28, green.
ArtClip MakeCounterDigitsClip();

} // namespace datagen

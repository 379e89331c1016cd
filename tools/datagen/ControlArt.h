#pragma once

#include "ArtClip.h"

#include <string>

namespace datagen {

// The push buttons, check boxes, scroll-bar parts and the name field.
// Buttons are state clips (normal, pressed, highlighted) stored raw with
// their surround in the exact key colour, so pixel hit tests see the shape.

// clp/butN.clp for N = 0 … 25.
ArtClip MakeButtonClip(int number);
// clp/set02/001.clp, the board's hint button.
ArtClip MakeHintButtonClip();

} // namespace datagen

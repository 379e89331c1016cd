#pragma once

#include <vector>

class OClip;

// Piece-picture templates indexed by colour: the joker picture first, then the
// pictures of colours 1, 2, ... The templates belong to the screen that built
// the list; a board keeps its own copy of the list, never of the templates.
using PictureSet = std::vector<OClip*>;

#pragma once

#include <cstdint>

// The state of a board's turn cycle. The values are fixed: the state is one
// byte and the screens compare against it.
enum class BoardState : std::uint8_t {
    Idle = 0,          // waiting for a move; input, hints and move search act only here
    Moving = 1,        // an accepted move is animating
    Appearing = 2,     // a new or restored board waits for its pieces to reach frame 0
    Removing = 3,      // matched pieces fly off
    Rising = 4,        // pieces rise into the gaps; then new pieces start from below
    MovingReverse = 5, // the counter-rotation of the turning boards is animating
    Refilling = 6,     // new pieces are on their way into the empty cells
    Won = 7,           // the collection is complete; pieces fly off the screen
    Finished = 8,      // the level is over; the screen takes over
    NoMoves = 9,       // no move is left; the freeze animation runs before Finished
};

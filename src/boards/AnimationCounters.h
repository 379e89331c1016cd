#pragma once

// Step counters of the board animations. They belong to the process, not to a
// board: only one board animates at a time, and a board deleted in the middle
// of an animation leaves its count to the next board's first such animation.
// Each animation sets its counter back to 0 when it completes.
extern int g_moveStep;                // swap of two pieces
extern int g_removalQuietTicks;       // removal ticks with nothing left to take off
extern int g_noMovesTicks;            // the freeze before a board without moves ends
extern int g_blockTurnStep;           // clockwise turn of a 2x2 block
extern int g_blockReverseTurnStep;    // counter-clockwise turn of a 2x2 block
extern int g_triangleTurnStep;        // clockwise turn of a hexagonal triangle
extern int g_triangleReverseTurnStep; // counter-clockwise turn of a hexagonal triangle

// Sets every counter back to 0, so that test fixtures start from the state of
// a freshly started program.
void ResetAnimationCounters();

/*
 * Defines the animation step counters as process-wide globals that start at 0, with one function
 * that puts them all back to that state.
 */
#include "boards/AnimationCounters.h"

int g_moveStep = 0;
int g_removalQuietTicks = 0;
int g_noMovesTicks = 0;
int g_blockTurnStep = 0;
int g_blockReverseTurnStep = 0;
int g_triangleTurnStep = 0;
int g_triangleReverseTurnStep = 0;

void ResetAnimationCounters() {
    g_moveStep = 0;
    g_removalQuietTicks = 0;
    g_noMovesTicks = 0;
    g_blockTurnStep = 0;
    g_blockReverseTurnStep = 0;
    g_triangleTurnStep = 0;
    g_triangleReverseTurnStep = 0;
}

#pragma once

// The loop every soak of the boards runs: step a board that plays itself
// until it has played the turns asked for, with a board invariant checked
// after every tick.

#include "BoardHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace boards_test {

// What must hold after a tick; the first thing that does not, or nothing. It
// may remember the pieces it has seen between calls.
using BrokenInvariantCheck = std::string (*)(const BoardHarness&,
                                             std::vector<const CGenericBall*>& seen);

// Steps the run (SelfPlay or SelfPlayingRun) until it has played the turns.
// The first broken invariant is a fatal failure naming the tick and the turn.
// A turn takes a few dozen ticks, so a board stuck without one (2000 ticks
// per turn asked for) fails too. Wrap the call in ASSERT_NO_FATAL_FAILURE.
template <class Run>
void PlayEveryTickChecked(Run& run, const BoardHarness& harness, long turns,
                          BrokenInvariantCheck brokenInvariant) {
    std::vector<const CGenericBall*> seen;
    while (run.turns < turns && run.ticks < turns * 2000) {
        run.Step();
        const std::string broken = brokenInvariant(harness, seen);
        ASSERT_EQ(broken, "") << "tick " << run.ticks << ", turn " << run.turns;
    }
    EXPECT_GE(run.turns, turns);
}

} // namespace boards_test

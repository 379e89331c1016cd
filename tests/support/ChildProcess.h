#pragma once

#include <cstdint>
#include <functional>

namespace test_support {

// What a piece of work did in a child process of its own.
struct ChildOutcome {
    // False when the child did not come back on its own (an abort, an uncaught
    // exception, a signal); the two fields below are then meaningless.
    bool finished = false;
    bool result = false;
    // How far the child's peak resident memory rose above what it held when
    // it started: what the work itself made the process take.
    std::int64_t peakGrowthBytes = 0;
};

// Runs work in a forked child, so that its peak memory is its own and a
// crash or an abort ends only the child.
ChildOutcome RunInChild(const std::function<bool()>& work);

} // namespace test_support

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

// ThreadSanitizer keeps its shadow of the application's memory resident beside
// it, several times its size, so in such a build a child's peak says nothing
// about what the work took and memory bounds are not checked.
#if defined(__SANITIZE_THREAD__)
constexpr bool kPeakMemoryIsMeasured = false;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kPeakMemoryIsMeasured = false;
#else
constexpr bool kPeakMemoryIsMeasured = true;
#endif
#else
constexpr bool kPeakMemoryIsMeasured = true;
#endif

// Runs work in a forked child, so that its peak memory is its own and a
// crash or an abort ends only the child.
ChildOutcome RunInChild(const std::function<bool()>& work);

} // namespace test_support

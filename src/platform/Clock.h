#pragma once

#include <cstdint>
#include <ctime>
#include <memory>

namespace platform {

// Time as the game reads it: a millisecond counter that wraps at 32 bits
// (the frame loop and the board seeds rely on the wrap and on differences
// only), and the wall clock for dates and seeds.
class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds of a monotonic clock, truncated to 32 bits.
    virtual std::uint32_t milliseconds() = 0;
    // Seconds since 1970 (the C library's time()).
    virtual std::int64_t unixTime() = 0;
    // The local date and time now.
    virtual std::tm localTime() = 0;
};

// The installed clock; asking before one was installed ends the process with a message.
Clock& clock();
void installClock(std::shared_ptr<Clock> clock);

} // namespace platform

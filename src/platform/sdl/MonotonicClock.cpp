// The real clock: CLOCK_MONOTONIC in milliseconds, truncated to 32 bits, so it
// counts from the machine's start and wraps like the counter the game was
// written for (a per-run counter would repeat the first boards' seeds on every
// start). The wall clock is the C library's. Nothing here can fail.

#include "platform/sdl/MonotonicClock.h"

#include <ctime>

namespace platform {

namespace {

class MonotonicClock final : public Clock {
public:
    std::uint32_t milliseconds() override {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const auto ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                        static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
        return static_cast<std::uint32_t>(ms);
    }

    std::int64_t unixTime() override { return static_cast<std::int64_t>(std::time(nullptr)); }

    std::tm localTime() override {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return local;
    }
};

} // namespace

std::unique_ptr<Clock> makeMonotonicClock() {
    return std::make_unique<MonotonicClock>();
}

} // namespace platform

#pragma once

#include "platform/Clock.h"

#include <atomic>
#include <cstdint>

namespace platform {

// A clock that only moves when told to: by a test, or by the headless display
// while the frame loop waits. The wall clock starts at a fixed date (16
// December 2026, 12:00 UTC, read as local time) and follows the counter.
class HeadlessClock final : public Clock {
public:
    explicit HeadlessClock(std::uint32_t startMs = 0) : now_(startMs), start_(startMs) {}

    std::uint32_t milliseconds() override { return now_.load(); }
    std::int64_t unixTime() override;
    std::tm localTime() override;

    void advance(std::uint32_t ms) { now_ += ms; }
    void set(std::uint32_t ms) { now_ = ms; }
    void setUnixTime(std::int64_t seconds) { unixStart_ = seconds; }

private:
    std::atomic<std::uint32_t> now_;
    std::uint32_t start_;
    std::int64_t unixStart_ = 1797422400; // 2026-12-16 12:00:00 UTC
};

} // namespace platform

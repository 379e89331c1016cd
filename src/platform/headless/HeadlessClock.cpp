// The test clock: time is a number the test (or the headless display's wait)
// moves on, so frame timing is exact and no test waits for real time.

#include "platform/headless/HeadlessClock.h"

#include <ctime>

namespace platform {

std::int64_t HeadlessClock::unixTime() {
    return unixStart_ + static_cast<std::uint32_t>(now_.load() - start_) / 1000;
}

std::tm HeadlessClock::localTime() {
    const auto now = static_cast<std::time_t>(unixTime());
    std::tm local{};
    gmtime_r(&now, &local);
    return local;
}

} // namespace platform

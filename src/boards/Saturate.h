#pragma once

#include <climits>
#include <cmath>

// Conversions that clamp instead of overflowing: scores only ever add up, and
// level values come from a configuration file.
inline int SaturateToInt(long long value) {
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// Drops the fraction towards zero, as a cast does, but clamps where a cast
// would be undefined. NaN gives 0.
inline int TruncateToInt(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

inline int SaturatingAdd(int a, long long b) {
    return SaturateToInt(static_cast<long long>(a) + b);
}

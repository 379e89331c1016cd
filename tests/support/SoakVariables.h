#pragma once

// The variables scripts/soak sets: how long a soak, a session or a series of
// trials runs (short in every test run, long when the variable is set), and
// whether a run takes every case instead of a sample.

#include <cstdlib>
#include <string>

namespace test_support {

// The positive count in the environment variable, or the short run's count
// when it is unset or holds anything else.
inline long RunLength(const char* variable, long shortRun) {
    const char* text = std::getenv(variable);
    if (!text)
        return shortRun;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value > 0 ? value : shortRun;
}

// Whether the variable asks for the long form ("all").
inline bool RunsEverything(const char* variable) {
    const char* text = std::getenv(variable);
    return text && std::string(text) == "all";
}

} // namespace test_support

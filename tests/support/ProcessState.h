#pragma once

// The process-wide state tests put back between cases, so each starts as a
// freshly started program would.

#include <functional>

namespace test_support {

// Sets back the state below the game: the boards' animation counters, the edit
// field's caret blink clock and the modal screen stack; then runs every reset
// added with AddProcessReset, in the order added.
void ResetProcessState();

// Adds a reset for process-wide state that lives above this library (the
// game's flags and screens), run by every ResetProcessState from then on.
void AddProcessReset(std::function<void()> reset);

} // namespace test_support

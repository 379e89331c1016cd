/*
 * Puts process-wide state back in two stages: the counters, caret clock and screen stack known
 * here, then the callbacks that other code has registered.
 */
#include "support/ProcessState.h"

#include "boards/AnimationCounters.h"
#include "framework/controls/OClipEdit.h"
#include "framework/screen/ScreenHolder.h"

#include <utility>
#include <vector>

namespace test_support {
namespace {

std::vector<std::function<void()>>& AddedResets() {
    // Built on first use, so a reset can be added even during another source file's static
    // initialisation.
    static std::vector<std::function<void()>> resets;
    return resets;
}

} // namespace

void ResetProcessState() {
    ResetAnimationCounters();
    ResetCaretBlinkTime();
    g_screenHolder = ScreenHolder{};
    for (const auto& reset : AddedResets())
        reset();
}

void AddProcessReset(std::function<void()> reset) {
    AddedResets().push_back(std::move(reset));
}

} // namespace test_support

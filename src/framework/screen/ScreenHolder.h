#pragma once

class OEngine;

// The routing state of the modal screen stack: the screen on top, which is
// ticked, painted and given input, and the screen that took the last button
// press. Each shown screen remembers the one below it, so this pair is the
// whole stack.
struct ScreenHolder {
    OEngine* current = nullptr;
    OEngine* capture = nullptr;
};

extern ScreenHolder g_screenHolder;

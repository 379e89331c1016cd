// Showing a screen modally over the current one, and closing it again.
#include "framework/screen/OEngine.h"
#include "framework/screen/ScreenHolder.h"
#include "framework/window/OWindow.h"

bool OEngine::IsShownIn(const ScreenHolder& stack) const {
    for (const OEngine* screen = stack.current; screen; screen = screen->below) {
        if (screen == this)
            return true;
    }
    return false;
}

void OEngine::ShowModal(ScreenHolder* screenHolder) {
    // Stacking a screen over itself would make the chain below it a loop.
    if (screenHolder && IsShownIn(*screenHolder))
        return;
    backBuffer = std::make_unique<OBitmap>(width, height, nullptr);
    if (!screenHolder)
        return;
    this->holder = screenHolder;
    below = screenHolder->current;
    screenHolder->current = this;
    if (below)
        below->skipNextDraw = true;
    SortClipsByDepth();
    DrawAll(0);
    int cursorX = 0;
    int cursorY = 0;
    if (window)
        window->GetCursorPos(&cursorX, &cursorY);
    OnMouseMove(cursorX, cursorY);
}

void OEngine::Close(int result) {
    backBuffer.reset();
    if (!below || !holder)
        return;
    // Unlinked before the screen below hears of it, so that its handler may
    // show this screen again, and a second Close from there does nothing.
    OEngine* const under = below;
    ScreenHolder* const stack = holder;
    below = nullptr;
    holder = nullptr;
    skipNextDraw = true;
    stack->current = under;
    under->DrawAll(0);
    int cursorX = 0;
    int cursorY = 0;
    if (under->window)
        under->window->GetCursorPos(&cursorX, &cursorY);
    under->OnMouseMove(cursorX, cursorY);
    under->OnChildClosed(this, result);
}

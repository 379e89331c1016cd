/*
 * Picks a button's look from mouse events. Moves and releases share one path, and a pointer off
 * the button brings back the normal look through SetFocus. The pressed flag is set on a press and
 * stays set through the release for the screen to handle.
 */
#include "framework/controls/OClipButton.h"

bool OClipButton::OnMouseMove(int pointX, int pointY, bool buttonDown) {
    if (!Hits(pointX, pointY, true)) {
        SetFocus(false);
        return false;
    }
    // A press dragged off the button and back shows the pressed look again, because leaving does
    // not clear the flag.
    ShowState(pressed && buttonDown ? ButtonState::Pressed : ButtonState::Highlighted);
    return true;
}

bool OClipButton::OnLButtonDown(int pointX, int pointY) {
    if (!Hits(pointX, pointY, true)) {
        SetFrame(0, -1);
        return false;
    }
    SetFrame(0, stateCount >= 2 ? ButtonState::Pressed : -1);
    pressed = true;
    return true;
}

bool OClipButton::OnLButtonUp(int pointX, int pointY) {
    return OnMouseMove(pointX, pointY, false);
}

int OClipButton::OnKeyDown(int, int) {
    return 0;
}

void OClipButton::OnChar(int, int) {}

// A button reached by Tab shows its highlight but does not take the focus.
void OClipButton::SetFocus(bool focus) {
    if (focus) {
        if (!focused)
            ShowState(ButtonState::Highlighted);
    } else {
        ShowState(ButtonState::Normal);
    }
}

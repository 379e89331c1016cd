/*
 * Turns mouse and key events into a checked flag and one of two or six looks. The look is derived
 * from the flag, so the flag has to change first. Check and Uncheck set both outright, whatever a
 * release has toggled before.
 */
#include "framework/controls/OClipCheckBox.h"

// Check boxes are hit-tested without looking at visibility.

bool OClipCheckBox::OnMouseMove(int pointX, int pointY, bool buttonDown) {
    if (!Hits(pointX, pointY, false)) {
        ShowPlain();
        return false;
    }
    // With six looks, a move with the button held leaves the current look standing.
    if (!HasPressedLooks())
        ShowPlain();
    else if (!buttonDown)
        ShowHighlighted();
    return true;
}

bool OClipCheckBox::OnLButtonDown(int pointX, int pointY) {
    if (!Hits(pointX, pointY, false)) {
        ShowPlain();
        return false;
    }
    if (HasPressedLooks())
        ShowPressed();
    else
        ShowPlain();
    return true;
}

bool OClipCheckBox::OnLButtonUp(int pointX, int pointY) {
    if (!Hits(pointX, pointY, false)) {
        ShowPlain();
        return false;
    }
    // Flipped before the look is chosen: an unchecked six-state box shows state 2 on the press and
    // 3 after the release.
    checked = !checked;
    if (HasPressedLooks())
        ShowPressed();
    else
        ShowPlain();
    return true;
}

int OClipCheckBox::OnKeyDown(int, int) {
    if (checked)
        Uncheck();
    else
        Check();
    return 0;
}

void OClipCheckBox::Check() {
    checked = true;
    SetFrame(0, CheckBoxState::Checked);
}

void OClipCheckBox::Uncheck() {
    checked = false;
    SetFrame(0, CheckBoxState::Unchecked);
}

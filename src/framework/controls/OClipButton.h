#pragma once

#include "framework/controls/OClipControl.h"

// Child-state numbers of a button's looks.
namespace ButtonState {
enum : int {
    Normal = 0,
    Pressed = 1,
    Highlighted = 2,
};
} // namespace ButtonState

// A push button whose states are its normal, pressed and highlighted looks.
// It marks itself pressed on a press; whether a release is a click is the
// screen's decision.
class OClipButton : public OClipControl {
public:
    OClipButton() = default;

    bool OnMouseMove(int x, int y, bool buttonDown) override;
    bool OnLButtonDown(int x, int y) override;
    bool OnLButtonUp(int x, int y) override;
    int OnKeyDown(int vk, int modifiers) override;
    void OnChar(int ch, int modifiers) override;
    void SetFocus(bool focus) override;
};

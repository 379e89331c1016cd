#pragma once

#include "framework/controls/OClipControl.h"

// Child-state numbers of a check box; the pressed and highlighted looks
// exist only in boxes with at least six states.
namespace CheckBoxState {
enum : int {
    Unchecked = 0,
    Checked = 1,
    PressedUnchecked = 2,
    PressedChecked = 3,
    HighlightedUnchecked = 4,
    HighlightedChecked = 5,
};
} // namespace CheckBoxState

// A two-state or six-state check box that toggles itself on every release
// over it. It never marks itself pressed, so it never fires the screen's
// click handler; its group widget reads it instead.
class OClipCheckBox : public OClipControl {
public:
    OClipCheckBox() = default;

    bool OnMouseMove(int x, int y, bool buttonDown) override;
    bool OnLButtonDown(int x, int y) override;
    bool OnLButtonUp(int x, int y) override;
    int OnKeyDown(int vk, int modifiers) override;

    void Check();
    void Uncheck();

    bool checked = false;

private:
    bool HasPressedLooks() const { return stateCount >= 6; }
    void ShowPlain() { SetFrame(0, checked ? CheckBoxState::Checked : CheckBoxState::Unchecked); }
    void ShowPressed() {
        SetFrame(0, checked ? CheckBoxState::PressedChecked : CheckBoxState::PressedUnchecked);
    }
    void ShowHighlighted() {
        SetFrame(0,
                 checked ? CheckBoxState::HighlightedChecked : CheckBoxState::HighlightedUnchecked);
    }
};

#pragma once

#include "game/AFramedWnd.h"

// The yes/no dialogs: a panel that carries the question, a yes button
// (result 0, also Enter) and a no button (result 1, also Esc).
class ConfirmWnd : public AFramedWnd {
public:
    void OnOK() override;
    void OnCancel() override;

    // The OK and Cancel controls under the names of their answers; the
    // dialog's okButton and cancelButton own them.
    OClipButton* const yesButton;
    OClipButton* const noButton;

protected:
    // Whose height sets the no button's row: its own, or the yes button's.
    enum class NoButtonRow { OwnHeight, YesHeight };

    ConfirmWnd(OWindow* window, int x, int y, int width, int height);
    // Copies the buttons and the panel, lays the frame out and places the
    // buttons 30 pixels in from the sides and 20 above the bottom; sorts the
    // sprites by depth when asked (otherwise showing the dialog does).
    bool BuildConfirm(int panelClip, NoButtonRow row, bool sortNow);
};

#pragma once

#include "game/ConfirmWnd.h"

// Asks whether to give up the running game for a new one. Yes asks for the
// new game after the screen below has reacted, no withdraws the request
// before it reacts, so the answer stands whatever that screen did.
class ARestartWnd : public ConfirmWnd {
public:
    static constexpr int kPanelClip = 7;

    ARestartWnd(OWindow* window, int x, int y, int width, int height);
    bool Build() override;
    void OnOK() override;
    void OnCancel() override;
};

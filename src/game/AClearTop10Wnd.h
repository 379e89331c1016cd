#pragma once

#include "game/ConfirmWnd.h"

// Asks whether to clear the high scores of the current mode.
class AClearTop10Wnd : public ConfirmWnd {
public:
    static constexpr int kPanelClip = 4;

    AClearTop10Wnd(OWindow* window, int x, int y, int width, int height);
    bool Build() override;
};

#pragma once

#include "game/ConfirmWnd.h"

// Asks whether to quit; the game screen closes the window on yes.
class AExitWnd : public ConfirmWnd {
public:
    static constexpr int kPanelClip = 5;

    AExitWnd(OWindow* window, int x, int y, int width, int height);
    bool Build() override;
};

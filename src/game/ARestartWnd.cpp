#include "game/ARestartWnd.h"

#include "game/GameGlobals.h"

ARestartWnd::ARestartWnd(OWindow* window, int x, int y, int width, int height)
    : ConfirmWnd(window, x, y, width, height) {}

bool ARestartWnd::Build() {
    return BuildConfirm(kPanelClip, NoButtonRow::OwnHeight, false);
}

// The screen below reacts inside Close; the answer is made to stand after it.
void ARestartWnd::OnOK() {
    Close(0);
    g_newGameNeeded = true;
}

void ARestartWnd::OnCancel() {
    g_newGameNeeded = false;
    Close(1);
}

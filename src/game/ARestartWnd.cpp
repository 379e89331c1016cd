#include "game/ARestartWnd.h"

#include "game/GameGlobals.h"

ARestartWnd::ARestartWnd(OWindow* hostWindow, int left, int top, int w, int h)
    : ConfirmWnd(hostWindow, left, top, w, h) {}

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

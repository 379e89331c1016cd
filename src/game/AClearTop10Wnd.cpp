/*
 * Hands ConfirmWnd the panel clip, button-row choice and flag for this question.
 */
#include "game/AClearTop10Wnd.h"

AClearTop10Wnd::AClearTop10Wnd(OWindow* hostWindow, int left, int top, int w, int h)
    : ConfirmWnd(hostWindow, left, top, w, h) {}

bool AClearTop10Wnd::Build() {
    return BuildConfirm(kPanelClip, NoButtonRow::OwnHeight, true);
}

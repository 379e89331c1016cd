/*
 * Differs from the clear-scores dialog only in panel clip and button row.
 */
#include "game/AExitWnd.h"

AExitWnd::AExitWnd(OWindow* hostWindow, int left, int top, int w, int h)
    : ConfirmWnd(hostWindow, left, top, w, h) {}

bool AExitWnd::Build() {
    return BuildConfirm(kPanelClip, NoButtonRow::YesHeight, true);
}

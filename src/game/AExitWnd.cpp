#include "game/AExitWnd.h"

AExitWnd::AExitWnd(OWindow* window, int x, int y, int width, int height)
    : ConfirmWnd(window, x, y, width, height) {}

bool AExitWnd::Build() {
    return BuildConfirm(kPanelClip, NoButtonRow::YesHeight, true);
}

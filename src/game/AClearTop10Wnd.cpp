#include "game/AClearTop10Wnd.h"

AClearTop10Wnd::AClearTop10Wnd(OWindow* window, int x, int y, int width, int height)
    : ConfirmWnd(window, x, y, width, height) {}

bool AClearTop10Wnd::Build() {
    return BuildConfirm(kPanelClip, NoButtonRow::OwnHeight, true);
}

/*
 * Shows the game's dialogs through one shared path: each public function passes its global slot to
 * a helper that checks it, centres the dialog and opens it modally on the screen stack.
 */
#include "game/ShowDialogs.h"

#include "framework/screen/ScreenHolder.h"
#include "game/AClearTop10Wnd.h"
#include "game/AExitWnd.h"
#include "game/AFramedWnd.h"
#include "game/AGameOverWnd.h"
#include "game/AManualWnd.h"
#include "game/AOptionsWnd.h"
#include "game/ARestartWnd.h"
#include "game/ATop10Wnd.h"
#include "game/GameGlobals.h"
#include "game/GameScreenLayout.h"

namespace {

void ShowOverPlayArea(AFramedWnd* dialog) {
    if (!dialog)
        return;
    // Placed at every showing, so a change in the dialog's size is taken into account.
    PlaceOverPlayArea(*dialog);
    dialog->ShowModal(&g_screenHolder);
}

} // namespace

void PlaceOverPlayArea(OEngine& screen) {
    const int w = screen.width;
    const int h = screen.height;
    // The size is passed back unchanged. A 385 by 200 dialog lands at x = 60 + 100 = 160, y = 200.
    screen.SetRect(layout::kPlayAreaX + (layout::kPlayAreaWidth - w) / 2,
                   (layout::kPlayAreaHeight - h) / 2, w, h);
}

void ShowGameOverWnd() {
    ShowOverPlayArea(g_gameOverWnd);
}

void ShowManualWnd() {
    ShowOverPlayArea(g_manualWnd);
}

void ShowClearTop10Wnd() {
    ShowOverPlayArea(g_clearTop10Wnd);
}

void ShowTop10Wnd() {
    ShowOverPlayArea(g_top10Wnd);
}

void ShowExitWnd() {
    ShowOverPlayArea(g_exitWnd);
}

void ShowOptionsWnd() {
    ShowOverPlayArea(g_optionsWnd);
}

void ShowRestartWnd() {
    ShowOverPlayArea(g_restartWnd);
}

#include "game/GameGlobals.h"

#include "framework/ScreenHolder.h"
#include "game/AClearTop10Wnd.h"
#include "game/AExitWnd.h"
#include "game/AGameOverWnd.h"
#include "game/AIntroWnd.h"
#include "game/AManualWnd.h"
#include "game/AOptionsWnd.h"
#include "game/ARestartWnd.h"
#include "game/ATop10Wnd.h"
#include "game/BattleField.h"
#include "game/SpriteSets.h"

BattleField* g_battleField = nullptr;
AIntroWnd* g_introWnd = nullptr;
AManualWnd* g_manualWnd = nullptr;
AGameOverWnd* g_gameOverWnd = nullptr;
AOptionsWnd* g_optionsWnd = nullptr;
ATop10Wnd* g_top10Wnd = nullptr;
ARestartWnd* g_restartWnd = nullptr;
AClearTop10Wnd* g_clearTop10Wnd = nullptr;
AExitWnd* g_exitWnd = nullptr;

bool g_newGameNeeded = false;
bool g_musicEnabled = true;

namespace {

template <class Screen>
void DeleteScreen(Screen*& slot) {
    delete slot;
    slot = nullptr;
}

} // namespace

void ReleaseScreenSet() {
    DeleteScreen(g_introWnd);
    DeleteScreen(g_battleField);
    DeleteScreen(g_gameOverWnd);
    DeleteScreen(g_manualWnd);
    DeleteScreen(g_exitWnd);
    DeleteScreen(g_restartWnd);
    DeleteScreen(g_clearTop10Wnd);
    DeleteScreen(g_top10Wnd);
    DeleteScreen(g_optionsWnd);
    UnloadButtonClips();
    UnloadPictureClips();
    UnloadPanelClips();
    g_screenHolder = ScreenHolder{};
}

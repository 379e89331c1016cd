/*
 * Ties the global screen pointers to the life of the set that owns the screens.
 */
#include "game/ScreenSet.h"

#include "framework/screen/ScreenHolder.h"
#include "game/AClearTop10Wnd.h"
#include "game/AExitWnd.h"
#include "game/AGameOverWnd.h"
#include "game/AIntroWnd.h"
#include "game/AManualWnd.h"
#include "game/AOptionsWnd.h"
#include "game/ARestartWnd.h"
#include "game/ATop10Wnd.h"
#include "game/BattleField.h"
#include "game/GameGlobals.h"
#include "game/SpriteSets.h"

// Defined here because the owning pointers need the complete screen types.
ScreenSet::ScreenSet() = default;

ScreenSet::~ScreenSet() {
    g_exitWnd = nullptr;
    g_clearTop10Wnd = nullptr;
    g_restartWnd = nullptr;
    g_top10Wnd = nullptr;
    g_optionsWnd = nullptr;
    g_gameOverWnd = nullptr;
    g_manualWnd = nullptr;
    g_introWnd = nullptr;
    g_battleField = nullptr;
    // The destructor body runs before the members are destroyed, so the stack lets go of the
    // screens while they still exist.
    g_screenHolder = ScreenHolder{};
}

/*
 * Defines the shared screen slots, all null at first, and the two flags: no new game wanted, music
 * on.
 */
#include "game/GameGlobals.h"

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

#pragma once

// What the game keeps for the whole run besides the objects of
// ProcessObjects: the slots of the screens the main window builds once at
// start-up, and the flags the game screen and its dialogs share.

class AGameOverWnd;
class ATop10Wnd;
class AIntroWnd;
class AManualWnd;
class AOptionsWnd;
class AClearTop10Wnd;
class AExitWnd;
class ARestartWnd;
class BattleField;

// The screens of the set the main window owns (ScreenSet.h): null until
// OMainWindow::OnCreate makes each, and again once the set is released.
extern BattleField* g_battleField;
extern AIntroWnd* g_introWnd;
extern AManualWnd* g_manualWnd;
extern AGameOverWnd* g_gameOverWnd;
extern AOptionsWnd* g_optionsWnd;
extern ATop10Wnd* g_top10Wnd;
extern ARestartWnd* g_restartWnd;
extern AClearTop10Wnd* g_clearTop10Wnd;
extern AExitWnd* g_exitWnd;

// Start a new game at the game screen's next tick.
extern bool g_newGameNeeded;
// Music plays (true) or was turned off by the options or by F1.
extern bool g_musicEnabled;

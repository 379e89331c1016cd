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

// The screen set: null until OMainWindow::OnCreate, deleted by
// OMainWindow::OnDestroy (or ReleaseScreenSet after a failed start).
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

// Deletes every screen of the set that exists (the intro, then the game
// screen and the dialogs) and leaves the slots null, then frees the shared
// sprite sets and empties the screen stack.
void ReleaseScreenSet();

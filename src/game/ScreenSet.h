#pragma once

#include <memory>

class AClearTop10Wnd;
class AExitWnd;
class AGameOverWnd;
class AIntroWnd;
class AManualWnd;
class AOptionsWnd;
class ARestartWnd;
class ATop10Wnd;
class BattleField;
class LoadedSpriteSets;

// Everything the main window builds once at start-up, owned in the order it
// is made: the game screen, the intro, the shared sprite sets, the dialogs.
// Members are destroyed in the reverse order, so the dialogs go before the
// sprite sets they copied and the game screen, whose pictures the options
// show, goes last. A start that ends half-way leaves only what was made.
//
// The process-wide slots (GameGlobals.h) only point into the set: they are
// null again, and the screen stack is empty, before its members are
// destroyed.
struct ScreenSet {
    ScreenSet();
    ~ScreenSet();
    ScreenSet(const ScreenSet&) = delete;
    ScreenSet& operator=(const ScreenSet&) = delete;

    std::unique_ptr<BattleField> battleField;
    std::unique_ptr<AIntroWnd> introWnd;
    std::unique_ptr<LoadedSpriteSets> spriteSets;
    std::unique_ptr<AManualWnd> manualWnd;
    std::unique_ptr<AGameOverWnd> gameOverWnd;
    std::unique_ptr<AOptionsWnd> optionsWnd;
    std::unique_ptr<ATop10Wnd> top10Wnd;
    std::unique_ptr<ARestartWnd> restartWnd;
    std::unique_ptr<AClearTop10Wnd> clearTop10Wnd;
    std::unique_ptr<AExitWnd> exitWnd;
};

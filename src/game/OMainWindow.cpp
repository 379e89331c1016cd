#include "game/OMainWindow.h"

#include "framework/screen/OClip.h"
#include "framework/screen/ScreenHolder.h"
#include "game/AGameOverWnd.h"
#include "game/AIntroWnd.h"
#include "game/AManualWnd.h"
#include "game/AOptionsWnd.h"
#include "game/ATop10Wnd.h"
#include "game/BattleField.h"
#include "game/ConfirmWnd.h"
#include "game/GameGlobals.h"
#include "game/ProcessObjects.h"
#include "game/SpriteSets.h"
#include "platform/Keys.h"
#include "sound/OMusic.h"
#include "sound/OSound.h"

#include <cstdio>

namespace {

constexpr int kGameWidth = 800;
constexpr int kGameHeight = 600;
constexpr int kIntroSize = 400;
constexpr int kIntroBackground = 0xC8C8C8;
constexpr int kFramePeriodMs = 30;

// The function keys the window keeps for itself (F1, F2, F3).
constexpr int kMusicOffKey = platform::vk::F1;
constexpr int kLeaveFullScreenKey = platform::vk::F1 + 1;
constexpr int kMinimiseKey = platform::vk::F1 + 2;

// Builds a dialog the size of its panel plus the shadow bands.
template <class Dialog>
Dialog* MakeDialog(OWindow* window) {
    const OClip* panel = PanelClip(Dialog::kPanelClip);
    auto* dialog = new Dialog(window, 0, 0, panel->width + AFramedWnd::kShadowBand,
                              panel->height + AFramedWnd::kShadowBand);
    dialog->Build();
    dialog->backgroundColor = 0;
    dialog->drawMode = DrawMode::Dirty;
    return dialog;
}

} // namespace

OMainWindow::OMainWindow() = default;
OMainWindow::~OMainWindow() = default;

bool OMainWindow::OnCreate() {
    g_battleField = new BattleField(this, 0, 0, kGameWidth, kGameHeight);

    g_introWnd = new AIntroWnd(this, 0, 0, kIntroSize, kIntroSize);
    g_introWnd->backgroundColor = kIntroBackground;
    g_introWnd->Init();
    int screenWidth = 0;
    int screenHeight = 0;
    GetScreenSize(&screenWidth, &screenHeight);
    SetPosition((screenWidth - kIntroSize) / 2, (screenHeight - kIntroSize) / 2, kIntroSize,
                kIntroSize);
    g_screenHolder.current = nullptr;
    g_introWnd->drawMode = DrawMode::Full;
    g_introWnd->ShowModal(&g_screenHolder);

    closeConfirmed = true;

    LoadPictureClips();
    LoadButtonClips();
    LoadPanelClips();

    g_battleField->Build();
    g_battleField->backgroundColor = 0;
    g_battleField->drawMode = DrawMode::Dirty;

    g_manualWnd = MakeDialog<AManualWnd>(this);
    g_gameOverWnd = MakeDialog<AGameOverWnd>(this);
    g_optionsWnd = MakeDialog<AOptionsWnd>(this);
    g_top10Wnd = MakeDialog<ATop10Wnd>(this);
    g_restartWnd = MakeDialog<ARestartWnd>(this);
    g_clearTop10Wnd = MakeDialog<AClearTop10Wnd>(this);
    g_exitWnd = MakeDialog<AExitWnd>(this);

    if (g_sound)
        LoadSounds(*g_sound, this);
    return true;
}

void OMainWindow::OnDestroy() {
    if (g_battleField) {
        // The game, not the demo board of a pause, is what is kept.
        if (g_battleField->paused)
            g_battleField->Resume(true);
        // A level's ending is not undone by leaving during it.
        g_battleField->FinishEnding();
        if (g_gameOverWnd)
            g_gameOverWnd->StoreOpenEntry();
        g_battleField->SaveOptions();
    }
    ReleaseScreenSet();
}

void OMainWindow::OnTick(int elapsedMs) {
    if (g_music) {
        if (!IsForeground())
            g_music->Stop();
        else if (!g_music->playing && g_musicEnabled)
            g_music->Play(RandomTrack);
    }
    if (g_screenHolder.current)
        g_screenHolder.current->Tick(elapsedMs);
}

void OMainWindow::OnPaint() {
    if (OEngine* const screen = g_screenHolder.current) {
        screen->RedrawBelow();
        screen->DrawAll(0);
    }
}

void OMainWindow::OnMouseMove(int x, int y) {
    if (g_screenHolder.current)
        g_screenHolder.current->OnMouseMove(x, y);
}

void OMainWindow::OnLButtonDown(int x, int y) {
    if (g_screenHolder.current)
        g_screenHolder.current->OnLButtonDown(x, y);
    g_screenHolder.capture = g_screenHolder.current;
}

void OMainWindow::OnRButtonDown(int x, int y) {
    if (g_screenHolder.current)
        g_screenHolder.current->OnRButtonDown(x, y);
    g_screenHolder.capture = g_screenHolder.current;
}

void OMainWindow::OnLButtonUp(int x, int y) {
    if (g_screenHolder.current && g_screenHolder.current == g_screenHolder.capture)
        g_screenHolder.current->OnLButtonUp(x, y);
}

void OMainWindow::OnRButtonUp(int x, int y) {
    if (g_screenHolder.current && g_screenHolder.current == g_screenHolder.capture)
        g_screenHolder.current->OnRButtonUp(x, y);
}

void OMainWindow::OnKeyDown(int vk, int modifiers) {
    switch (vk) {
    case kMusicOffKey:
        g_musicEnabled = false;
        if (g_music)
            g_music->Stop();
        return;
    case kLeaveFullScreenKey:
        LeaveFullScreen();
        if (g_battleField)
            g_battleField->windowMode = false;
        return;
    case kMinimiseKey:
        if (g_music)
            g_music->Stop();
        RestoreOrMinimize(false);
        return;
    default:
        if (g_screenHolder.current)
            g_screenHolder.current->OnKeyDown(vk, modifiers);
    }
}

void OMainWindow::OnKeyUp(int vk, int modifiers) {
    if (g_screenHolder.current)
        g_screenHolder.current->OnKeyUp(vk, modifiers);
}

void OMainWindow::OnChar(int ch, int modifiers) {
    if (g_screenHolder.current)
        g_screenHolder.current->OnChar(ch, modifiers);
}

bool CreateGameWindow(OMainWindow& window) {
    window.backgroundColor = 0;
    window.noCaption = true;
    window.noResizeFrame = true;
    window.SetFramePeriod(kFramePeriodMs);
    return window.Create("Lumavale", "OMainWindow", kGameWidth, kGameHeight, OWindow::ShowNormal);
}

int WinMain() {
    OMainWindow& window = *g_mainWindow;
    if (!CreateGameWindow(window)) {
        std::fprintf(stderr, "Lumavale could not open its window: it needs a graphical desktop "
                             "(an X server, or XWayland on Wayland).\n");
        return 1;
    }
    window.ShowAndUpdate();
    return window.Run();
}

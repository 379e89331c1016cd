/*
 * Builds the game's screens into one set, then passes ticks, paints and input to whichever screen
 * g_screenHolder names as current. OnCreate shows the intro first, then loads the sprite sets,
 * builds the game screen and makes the dialogs; the global slots are plain pointers into the set,
 * which owns the screens. On the way out OnDestroy stores the player's data before it releases the
 * set, because storing still needs the game screen and the game-over dialog.
 */
#include "game/OMainWindow.h"

#include "framework/screen/OClip.h"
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
#include "game/ProcessObjects.h"
#include "game/ScreenSet.h"
#include "game/SpriteSets.h"
#include "game/WindowPlacement.h"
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

// Builds a dialog the size of its panel plus the shadow bands into the set,
// and points its slot at it once it is built.
template <class Dialog>
void MakeDialog(OWindow* window, std::unique_ptr<Dialog>& owner, Dialog*& slot) {
    // The dialog takes its size from the panel's clip, so the panel clips must be loaded before
    // this runs.
    const OClip* panel = PanelClip(Dialog::kPanelClip);
    owner = std::make_unique<Dialog>(window, 0, 0, panel->width + AFramedWnd::kShadowBand,
                                     panel->height + AFramedWnd::kShadowBand);
    owner->Build();
    owner->backgroundColor = 0;
    owner->drawMode = DrawMode::Dirty;
    slot = owner.get();
}

} // namespace

// Both are defined here and not in the header because the unique_ptr member needs the complete
// ScreenSet type to delete it.
OMainWindow::OMainWindow() = default;
OMainWindow::~OMainWindow() = default;

bool OMainWindow::OnCreate() {
    screenSet = std::make_unique<ScreenSet>();
    ScreenSet& set = *screenSet;
    // The game screen is only constructed here; its Build waits until the clips are loaded. Its
    // slot is filled from now on, which is why StorePlayerData tests gameScreenBuilt as well as
    // the slot.
    set.battleField = std::make_unique<BattleField>(this, 0, 0, kGameWidth, kGameHeight);
    g_battleField = set.battleField.get();

    set.introWnd = std::make_unique<AIntroWnd>(this, 0, 0, kIntroSize, kIntroSize);
    g_introWnd = set.introWnd.get();
    g_introWnd->backgroundColor = kIntroBackground;
    g_introWnd->Init();
    CentreOnScreen(*this, kIntroSize, kIntroSize);
    // Empties the holder before the intro is given it, so that no earlier screen is left in it as
    // current.
    g_screenHolder.current = nullptr;
    g_introWnd->drawMode = DrawMode::Full;
    g_introWnd->ShowModal(&g_screenHolder);

    closeConfirmed = true;

    // The object for the sprite sets is made before the loading starts, and all three loads come
    // before the game screen and the dialogs are built.
    set.spriteSets = std::make_unique<LoadedSpriteSets>();
    LoadPictureClips();
    LoadButtonClips();
    LoadPanelClips();

    g_battleField->Build();
    // Set only once Build has returned; from here on StorePlayerData does its work and no longer
    // returns early.
    gameScreenBuilt = true;
    g_battleField->backgroundColor = 0;
    g_battleField->drawMode = DrawMode::Dirty;

    MakeDialog(this, set.manualWnd, g_manualWnd);
    MakeDialog(this, set.gameOverWnd, g_gameOverWnd);
    MakeDialog(this, set.optionsWnd, g_optionsWnd);
    MakeDialog(this, set.top10Wnd, g_top10Wnd);
    MakeDialog(this, set.restartWnd, g_restartWnd);
    MakeDialog(this, set.clearTop10Wnd, g_clearTop10Wnd);
    MakeDialog(this, set.exitWnd, g_exitWnd);

    // Without a sound object the loading is skipped and the window is still created.
    if (g_sound)
        LoadSounds(*g_sound, this);
    return true;
}

void OMainWindow::OnDestroy() {
    StorePlayerData();
    ReleaseScreenSet();
}

void OMainWindow::StorePlayerData() {
    // Before the game screen is built the file holds all the game knows (it
    // was read and written back moments ago), and the running game it holds
    // is not on a board yet: writing now would drop it.
    if (!g_battleField || !gameScreenBuilt)
        return;
    // The game, not the demo board of a pause, is what is kept.
    if (g_battleField->paused)
        g_battleField->Resume(true);
    // A level's ending is not undone by leaving during it.
    g_battleField->FinishEnding();
    // Like the two steps above, this can change what is to be kept, so SaveOptions has to stay the
    // last call.
    if (g_gameOverWnd)
        g_gameOverWnd->StoreOpenEntry();
    g_battleField->SaveOptions();
}

void OMainWindow::ReleaseScreenSet() {
    screenSet.reset();
}

void OMainWindow::OnTick(int elapsedMs) {
    // In the background Stop is called on each tick. Back in front, the first tick that finds
    // nothing playing starts a random track, unless the music is turned off.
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
    // The pointer is read once, so both calls go to the same screen. What lies below is redrawn
    // first, because the screen's own drawing has to end up on top of it.
    if (OEngine* const screen = g_screenHolder.current) {
        screen->RedrawBelow();
        screen->DrawAll(0);
    }
}

void OMainWindow::OnMouseMove(int pointX, int pointY) {
    if (g_screenHolder.current)
        g_screenHolder.current->OnMouseMove(pointX, pointY);
}

void OMainWindow::OnLButtonDown(int pointX, int pointY) {
    if (g_screenHolder.current)
        g_screenHolder.current->OnLButtonDown(pointX, pointY);
    g_screenHolder.capture = g_screenHolder.current;
}

void OMainWindow::OnRButtonDown(int pointX, int pointY) {
    if (g_screenHolder.current)
        g_screenHolder.current->OnRButtonDown(pointX, pointY);
    g_screenHolder.capture = g_screenHolder.current;
}

void OMainWindow::OnLButtonUp(int pointX, int pointY) {
    // If another screen becomes current between the press and the release, the two pointers differ
    // and the release is dropped. The null test is needed as well: with no current screen and no
    // capture the pointers would be equal. Both mouse buttons share the one capture, so the latest
    // press decides.
    if (g_screenHolder.current && g_screenHolder.current == g_screenHolder.capture)
        g_screenHolder.current->OnLButtonUp(pointX, pointY);
}

void OMainWindow::OnRButtonUp(int pointX, int pointY) {
    if (g_screenHolder.current && g_screenHolder.current == g_screenHolder.capture)
        g_screenHolder.current->OnRButtonUp(pointX, pointY);
}

void OMainWindow::OnKeyDown(int vk, int modifiers) {
    switch (vk) {
    case kMusicOffKey:
        // Stopping the music is not enough: with the flag still on, the next OnTick in the
        // foreground would start it again.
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
        // g_musicEnabled is left as it is, so OnTick can start the music again once the window is
        // back in front.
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
    // Create runs OnCreate, which already shows the intro, so the look and the frame period have
    // to be set before it.
    window.backgroundColor = 0;
    window.noCaption = true;
    window.noResizeFrame = true;
    window.SetFramePeriod(kFramePeriodMs);
    return window.Create("Lumavale", "OMainWindow", kGameWidth, kGameHeight, OWindow::kShowNormal);
}

int WinMain() {
    // g_mainWindow must already point at the window object when this is called.
    OMainWindow& window = *g_mainWindow;
    if (!CreateGameWindow(window)) {
        std::fprintf(stderr, "Lumavale could not open its window: it needs a graphical desktop "
                             "(an X server, or XWayland on Wayland).\n");
        return 1;
    }
    window.ShowAndUpdate();
    return window.Run();
}

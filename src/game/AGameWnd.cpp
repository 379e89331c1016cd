/*
 * Runs the main game screen: it builds the panel, kind selector and score digits, turns clicks and
 * keys into actions, and reacts to the dialogs closed over it. On each Tick it starts a requested
 * game, or follows a window drag, or else blinks the pause pictures and updates the score. A
 * dialog's answer arrives later, in OnChildClosed, and a confirmed restart passes through
 * g_newGameNeeded to a following Tick. The constructor makes empty clips and loads the options;
 * Build then fills the clips and loads the options again.
 */
#include "game/AGameWnd.h"

#include "framework/controls/AClipNum.h"
#include "framework/controls/AProgressBar.h"
#include "framework/controls/ARadioGroup.h"
#include "framework/controls/OClipButton.h"
#include "framework/controls/OClipCheckBox.h"
#include "framework/screen/OClip.h"
#include "framework/window/ErrorBox.h"
#include "framework/window/OWindow.h"
#include "game/AExitWnd.h"
#include "game/AFramedWnd.h"
#include "game/AOptionsWnd.h"
#include "game/ARestartWnd.h"
#include "game/GameFiles.h"
#include "game/GameGlobals.h"
#include "game/GameLinks.h"
#include "game/GameScreenLayout.h"
#include "game/ShowDialogs.h"
#include "game/SpriteSets.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "sound/OSound.h"

// The kind a yes in the restart dialog will start. ChooseKind and the Start button set it, and a
// no puts it back to gameKind.
int g_pendingGameKind = 0;
int g_pauseBlinkTime = 0;
// Empty until the first ShowScore call, which only records the score and leaves the digits alone.
std::optional<int> g_lastShownScore;

namespace {

// The pause pictures change their visibility this often.
constexpr int kPauseBlinkMs = 600;

// A release inside this band of the play area ends a pause.
constexpr int kResumeLeft = 60;
constexpr int kResumeRight = 585;

constexpr char kDigitsArchive[] = "clp/num.clp";

constexpr int kDialogYes = 0;

} // namespace

AGameWnd::AGameWnd(OWindow* hostWindow, int left, int top, int w, int h)
    : OEngine(hostWindow, left, top, w, h), optionsFileName(g_gameFiles.playerDataFile) {
    background = std::make_unique<OClip>();
    levelIndicator = std::make_unique<OClip>();
    for (const layout::PanelButton& entry : layout::kPanelButtons)
        PanelButton(entry.action) = std::make_unique<OClipButton>();

    // These values come before LoadOptions, or they would overwrite what it reads.
    skins = kDefaultSkins;
    gameKind = 0;
    paused = false;
    gameSpeed = 3;
    score = 100;
    level = 0;
    pausedOption = false;
    gameOver = false;

    playerDataFile.RemoveStaleTemp();
    // Still an AGameWnd here: the file is read and at once written back, so a
    // missing or damaged one is replaced by defaults before anything else runs.
    AGameWnd::LoadOptions(true);
    AGameWnd::SaveOptions();
}

AGameWnd::~AGameWnd() {
    // Both objects were given this screen when they were made, so they are destroyed while it is
    // still whole.
    scoreDisplay.reset();
    kindSelector.reset();
    // Taken off the lists before the members here delete them.
    for (const layout::PanelButton& entry : layout::kPanelButtons)
        RemoveControl(PanelButton(entry.action).get(), false);
    // The false leaves the clips undeleted, as their unique_ptr members still own them.
    for (OClip* part :
         {background.get(), levelIndicator.get(), pauseOverlayLeft.get(), pauseOverlayRight.get()})
        RemoveClip(part, false);
}

// Returns the owning pointer by reference, so the constructor can fill it. The layout table drives
// creation, placing, clicks and removal; a new button needs an entry there, a case here and one in
// RunPanelAction. FullScreen leaves the switch to reach the last return, which also serves as the
// result for a value without a case.
std::unique_ptr<OClipButton>& AGameWnd::PanelButton(layout::PanelAction action) {
    switch (action) {
    case layout::PanelAction::BottomLink:
        return bottomLinkButton;
    case layout::PanelAction::Start:
        return startButton;
    case layout::PanelAction::Options:
        return optionsButton;
    case layout::PanelAction::Top10:
        return top10Button;
    case layout::PanelAction::PanelLink:
        return panelLinkButton;
    case layout::PanelAction::Pause:
        return pauseButton;
    case layout::PanelAction::TopLink:
        return topLinkButton;
    case layout::PanelAction::Quit:
        return quitButton;
    case layout::PanelAction::Minimise:
        return minimiseButton;
    case layout::PanelAction::Help:
        return helpButton;
    case layout::PanelAction::FullScreen:
        break;
    }
    return fullScreenButton;
}

bool AGameWnd::Build() {
    BeforeBuildScreen();
    BuildScreen();
    return true;
}

// Empty here; Build calls it before BuildScreen fills the first clip.
void AGameWnd::BeforeBuildScreen() {}

void AGameWnd::BuildScreen() {
    platform::srand(platform::clock().milliseconds());

    background->CopyFrom(PanelClip(layout::kBackgroundPanelClip), 0);
    background->x = 0;
    background->y = 0;
    background->depth = layout::kBackgroundDepth;
    AddClip(background.get());

    dragging = false;
    paused = false;

    levelIndicator->CopyFrom(PictureClip(layout::kIndicatorPictureClip), 0);
    levelIndicator->x = layout::kIndicatorX;
    levelIndicator->y = layout::kIndicatorY;
    levelIndicator->depth = layout::kIndicatorDepth;
    AddClip(levelIndicator.get());

    BuildPanel();
    SortClipsByDepth();

    scoreDisplay =
        std::make_unique<AClipNum>(this, kDigitsArchive, 0, layout::kScoreDigits, layout::kScoreX,
                                   layout::kScoreY, layout::kScoreDigitGap, layout::kScoreDepth);

    // The steps below read level, gameKind and sound, so loading has to come before them.
    LoadOptions(false);
    levelIndicator->SetFrame(level, -1);
    BuildKindSelector();
    if (g_sound)
        g_sound->enabled = sound;
}

void AGameWnd::BuildPanel() {
    for (const layout::PanelButton& entry : layout::kPanelButtons) {
        OClipButton& button = *PanelButton(entry.action);
        button.CopyFrom(ButtonClip(entry.buttonClip), 0);
        button.x = entry.x;
        button.y = entry.y;
        button.depth = entry.depth;
        button.pixelHitTest = entry.pixelHit;
        AddControl(&button);
    }
}

void AGameWnd::BuildKindSelector() {
    // Owns the clips behind items only until this method returns; the raw pointers in items dangle
    // after that.
    std::vector<std::unique_ptr<OClip>> templates;
    std::vector<OClip*> items;
    for (int selectorY : layout::kSelectorY) {
        auto item = std::make_unique<OClip>();
        item->CopyFrom(ButtonClip(layout::kSelectorButtonClip), 0);
        item->x = layout::kSelectorX;
        item->y = selectorY;
        item->depth = layout::kSelectorDepth;
        items.push_back(item.get());
        templates.push_back(std::move(item));
    }
    kindSelector = std::make_unique<ARadioGroup>(this, items, nullptr);
    // Item numbers are game kinds, in the order of kSelectorY; the hot zones in KindChosenAt count
    // the same way.
    kindSelector->Select(gameKind);
}

void AGameWnd::Tick(int elapsedMs) {
    // A request made during a pause or a game over is not lost: the flag stays set until a tick
    // finds both cleared.
    if (g_newGameNeeded && !gameOver && !paused) {
        NewGame();
        g_newGameNeeded = false;
        OEngine::Tick(elapsedMs);
        return;
    }
    // A release the screen never saw (outside the window, or while a dialog
    // was up) must not leave the window stuck to the pointer.
    if (dragging && window && !window->IsLeftButtonDown())
        dragging = false;
    // The score and the pause pictures stand still during a drag; the first tick after it picks up
    // a changed score.
    if (dragging) {
        FollowDrag();
        OEngine::Tick(elapsedMs);
        return;
    }
    if (paused || pausedOption)
        BlinkPausePictures(elapsedMs);
    ShowScore();
    OEngine::Tick(elapsedMs);
}

void AGameWnd::FollowDrag() {
    if (!window)
        return;
    int cursorX = 0;
    int cursorY = 0;
    window->GetCursorPos(&cursorX, &cursorY);
    // Keeps the grabbed point under the pointer. With the window at x 200, grabbed at 30 and the
    // cursor now at 50 inside it, the new x is 200 + 50 - 30 = 220, which puts the cursor back at
    // 30.
    window->SetPosition(window->x + cursorX - dragX, window->y + cursorY - dragY, window->width,
                        window->height);
}

void AGameWnd::BlinkPausePictures(int elapsedMs) {
    g_pauseBlinkTime += elapsedMs;
    // The total must exceed the limit: with ticks of 50 ms, 600 is not enough and the switch comes
    // at 650. The excess is dropped, so the real period depends on the tick length.
    if (g_pauseBlinkTime <= kPauseBlinkMs)
        return;
    g_pauseBlinkTime = 0;
    // Each picture flips its own state, so the two blink together only if they started out alike.
    // Either may be absent.
    for (OClip* picture : {pauseOverlayRight.get(), pauseOverlayLeft.get()}) {
        if (picture)
            SetClipVisible(picture, !picture->visible);
    }
}

void AGameWnd::ShowScore() {
    if (!g_lastShownScore) {
        g_lastShownScore = score;
        return;
    }
    // Only a change reaches the digits. NewGame and GameOver set the digits without updating
    // g_lastShownScore, so a value they have already shown may be sent once more from here.
    if (score == *g_lastShownScore)
        return;
    g_lastShownScore = score;
    if (scoreDisplay)
        scoreDisplay->SetValue(score, true);
}

void AGameWnd::NewGame() {
    snapshot.reset();
    // A choice made through a hot zone yields only a number, so the selector is brought into line
    // here.
    if (kindSelector)
        kindSelector->Select(gameKind);
    score = 0;
    if (scoreDisplay)
        scoreDisplay->SetValue(0, false);
    // Cleared here as well, so that a game started straight from the Start button leaves no
    // request for Tick to start another.
    g_newGameNeeded = false;
    gameOver = false;
}

void AGameWnd::GameOver() {
    if (scoreDisplay) {
        scoreDisplay->SetValue(score, false);
        scoreDisplay->Roll(false);
    }
    // Drawn before the dialog opens, because AFramedWnd copies its shadow strips from the covered
    // screen's back buffer at show time.
    DrawAll();
    ShowGameOverWnd();
    // The dialog clears it when it is dismissed, and asks for the new game.
    gameOver = true;
}

void AGameWnd::ApplySkins() {}

int AGameWnd::OnRButtonDown(int, int) {
    return 0;
}

OClipControl* AGameWnd::OnLButtonDown(int pointX, int pointY) {
    // A press in the top band becomes the grip for FollowDrag and is not passed to OEngine, so it
    // presses no control there.
    if (pointY <= layout::kDragBandHeight && pointX <= width) {
        dragX = pointX;
        dragY = pointY;
        dragging = true;
        return nullptr;
    }
    return OEngine::OnLButtonDown(pointX, pointY);
}

OClipControl* AGameWnd::OnLButtonUp(int pointX, int pointY) {
    dragging = false;
    // A panel button released over itself has already acted in here.
    OClipControl* control = OEngine::OnLButtonUp(pointX, pointY);
    int kind = gameKind;
    if (KindChosenAt(control, pointX, pointY, kind))
        ChooseKind(kind);
    // Tested after the buttons have acted, so the Pause button must lie outside this band, or its
    // own release would end the pause at once. The bounds are exclusive: x from 61 to 584 counts.
    // The early return also skips the click sound.
    if (paused && pointX > kResumeLeft && pointX < kResumeRight &&
        pointY > layout::kDragBandHeight) {
        Resume(true);
        return nullptr;
    }
    if (control && g_sound)
        g_sound->Play(SoundEffect::Click, false);
    return control;
}

// Asks the selector first, then the hot zones, whose answer wins. kind may be written even when
// the result is false, so callers must use it only on true.
bool AGameWnd::KindChosenAt(OClipControl* control, int pointX, int pointY, int& kind) {
    bool chosen = false;
    if (kindSelector) {
        chosen = kindSelector->HandleClick(control);
        kind = kindSelector->selected;
    }
    if (pointX < layout::kHotZoneLeft || pointX > layout::kHotZoneRight)
        return chosen;
    // The zone index is the game kind, and both edges belong to the zone. The loop runs on after a
    // hit, so where zones overlap the last one counts.
    for (int zone = 0; zone < static_cast<int>(std::size(layout::kHotZones)); ++zone) {
        if (pointY >= layout::kHotZones[zone].top && pointY <= layout::kHotZones[zone].bottom) {
            kind = zone;
            chosen = true;
        }
    }
    return chosen;
}

void AGameWnd::ChooseKind(int kind) {
    if (score > 0) {
        // A game with points is not dropped without asking: gameKind stays as it is, and only the
        // selector shows the wanted kind until OnChildClosed learns the answer.
        g_pendingGameKind = kind;
        if (kindSelector)
            kindSelector->Select(kind);
        DrawAll();
        ShowRestartWnd();
        return;
    }
    // NewGame does not end a pause itself, so that is done first.
    if (paused)
        Resume(true);
    gameKind = kind;
    NewGame();
}

int AGameWnd::OnKeyDown(int vk, int modifiers) {
    // Any key ends a pause and is still handled by the base afterwards.
    if (paused)
        Resume(true);
    return OEngine::OnKeyDown(vk, modifiers);
}

void AGameWnd::OnControlClicked(OClipButton* control) {
    if (!control)
        return;
    for (const layout::PanelButton& entry : layout::kPanelButtons) {
        if (PanelButton(entry.action).get() == control) {
            RunPanelAction(entry.action);
            return;
        }
    }
}

void AGameWnd::RunPanelAction(layout::PanelAction action) {
    switch (action) {
    case layout::PanelAction::Start:
        // Start keeps the kind, so a yes in the restart dialog begins the same one again. Without
        // points there is nothing to lose and no question is asked.
        g_pendingGameKind = gameKind;
        if (score > 0)
            ShowRestartWnd();
        else
            NewGame();
        break;
    case layout::PanelAction::Pause:
        Pause(true);
        break;
    case layout::PanelAction::Options:
        ShowOptionsWnd();
        break;
    case layout::PanelAction::Top10:
        ShowTop10Wnd();
        break;
    case layout::PanelAction::Help:
        ShowManualWnd();
        break;
    case layout::PanelAction::BottomLink:
        ShellOpen(g_siteLink2);
        break;
    case layout::PanelAction::PanelLink:
        ShellOpen(g_siteLink);
        break;
    case layout::PanelAction::TopLink:
        ShellOpen(g_cardLink);
        break;
    case layout::PanelAction::Quit:
        // With autosave on the game is kept by the shutdown, so nothing is lost.
        if (!autosave)
            ShowExitWnd();
        else if (window)
            window->Close();
        break;
    case layout::PanelAction::Minimise:
        if (window)
            window->RestoreOrMinimize(false);
        break;
    case layout::PanelAction::FullScreen:
        ToggleFullScreen();
        break;
    }
}

void AGameWnd::ToggleFullScreen() {
    if (!window)
        return;
    if (window->fullScreen)
        window->LeaveFullScreen();
    else
        window->EnterFullScreen();
    // Read back from the window, so it records the mode really reached; true means full screen.
    windowMode = window->fullScreen;
}

void AGameWnd::OnChildClosed(OEngine* child, int result) {
    // The release that would have ended a drag went to the dialog.
    dragging = false;
    if (child == static_cast<OEngine*>(g_restartWnd)) {
        if (result == kDialogYes) {
            // Only a request: Tick starts the game, and waits if the screen is still paused.
            g_newGameNeeded = true;
            gameKind = g_pendingGameKind;
        } else {
            // On a no, the selector may still show the refused kind from ChooseKind, so it goes
            // back with the pending kind.
            g_newGameNeeded = false;
            g_pendingGameKind = gameKind;
            if (kindSelector)
                kindSelector->Select(gameKind);
        }
    } else if (child == static_cast<OEngine*>(g_optionsWnd)) {
        if (result == kDialogYes) {
            ResumeBeforeOptions();
            ApplyOptionsDialog();
        }
        // The options dialog skips RedrawAfterDialog on either answer; a refused exit and the
        // other dialogs fall through to it.
        return;
    } else if (child == static_cast<OEngine*>(g_exitWnd) && result == kDialogYes) {
        if (window)
            window->Close();
        return;
    }
    RedrawAfterDialog();
}

// The choices of the options dialog become the game's, and the player-data
// file is written. Sound and music took effect while the dialog was open.
void AGameWnd::ApplyOptionsDialog() {
    // Reads the dialog's controls directly, so the dialog must still exist when its closing is
    // reported.
    const AOptionsWnd& dialog = *g_optionsWnd;
    // The level also selects the score table, and AGameOverWnd reads it when the game ends, not
    // when it began.
    level = dialog.difficulty;
    sound = dialog.soundCheck->checked;
    if (g_sound)
        g_sound->enabled = sound;
    autosave = dialog.autosaveCheck->checked;
    gameSpeed = dialog.speedBar->level;
    // An empty result keeps the current skins.
    if (const auto chosen = dialog.ChosenSkins())
        skins = *chosen;
    ApplySkins();
    levelIndicator->SetFrame(level, -1);
    // The base save: the store keeps the saved game it last held.
    AGameWnd::SaveOptions();
}

void AGameWnd::RedrawAfterDialog() {
    RedrawDirty();
    DrawAll();
}

void AGameWnd::ShowModal(ScreenHolder* screenHolder) {
    if (window) {
        // The mode is set before the screen is shown. If EnterFullScreen reports failure,
        // windowMode turns false and the next showing takes the windowed branch.
        if (windowMode)
            windowMode = window->EnterFullScreen();
        else
            window->LeaveFullScreen();
    }
    OEngine::ShowModal(screenHolder);
}

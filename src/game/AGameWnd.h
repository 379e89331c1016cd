#pragma once

#include "framework/screen/OEngine.h"
#include "game/PlayerDataFile.h"
#include "game/PlayerOptions.h"
#include "store/OConfig.h"
#include "store/TScoresTable.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

class AClipNum;
class ARadioGroup;
class OClip;
class OClipButton;

namespace layout {
enum class PanelAction;
struct PausePicture;
} // namespace layout

// The game screen without its board: the side panel of buttons, the kind
// selector, the score display and the difficulty indicator, the option values
// and the high-score table with the player-data file they live in, the pause
// snapshot, the window drag by the top edge and the reactions to the dialogs
// it opens. BattleField adds the board; the hooks below that it replaces are
// virtual, so "NewGame" here always means the running object's.
class AGameWnd : public OEngine {
public:
    // The nine skins of a new player: 0-based indices into the ordinary
    // piece pictures.
    static constexpr std::array<int, 9> kDefaultSkins = PlayerOptions::kDefaultSkins;

    AGameWnd(OWindow* window, int x, int y, int width, int height);
    ~AGameWnd() override;

    void Tick(int elapsedMs) override;
    int OnRButtonDown(int x, int y) override;
    OClipControl* OnLButtonDown(int x, int y) override;
    OClipControl* OnLButtonUp(int x, int y) override;
    int OnKeyDown(int vk, int modifiers) override;
    void OnControlClicked(OClipButton* control) override;
    void OnChildClosed(OEngine* child, int result) override;
    // Enters or leaves full screen as the options say, then shows the screen.
    void ShowModal(ScreenHolder* holder) override;

    // Once, after the shared sprite sets exist: BeforeBuildScreen, BuildScreen.
    virtual bool Build();
    virtual void BuildScreen();
    virtual void NewGame();
    // The options and the score table into the player-data file.
    virtual void SaveOptions();
    // The options and the score table from the player-data file, which is
    // kept in the options store; initial only for the first load, made
    // before the score display exists.
    virtual void LoadOptions(bool initial);
    // A pause keeps the options of its start, and its end brings back those
    // that belong to the game.
    virtual void SaveSnapshot();
    virtual void RestoreSnapshot();
    // Puts the screen into its show window: the pause pictures, the option
    // snapshot and nine random piece pictures for the demo.
    virtual void Pause(bool takeSnapshot);
    // Back to the game's options and pictures; the pause pictures go.
    virtual void Resume(bool restoreSnapshot);
    virtual void GameOver();
    virtual void ApplySkins();
    virtual void BeforeBuildScreen();

    // The pictures the screen shows: the demo's while a pause runs, else the
    // player's.
    const std::array<int, 9>& ShownSkins() const;
    // The score of the game a save or a pause keeps: while a pause runs the
    // screen shows the demo's, and the game's waits in the snapshot.
    virtual int KeptScore();
    // Options the player confirms over a pause belong to the game: the pause
    // ends first, so that its resume cannot put the old values back over them.
    void ResumeBeforeOptions();

    std::string playerName;
    std::unique_ptr<ARadioGroup> kindSelector; // its selected item is the BoardKind
    TScoresTable scores;
    OConfig options; // the parsed player-data file
    std::string optionsFileName;
    // Reads and writes the options store and its file.
    PlayerDataFile playerDataFile{options, optionsFileName};
    // The player's pictures; a pause leaves them alone, so the options dialog
    // and every save see the player's own even while the demo plays.
    std::array<int, 9> skins = kDefaultSkins;
    std::array<int, 9> demoSkins = kDefaultSkins; // chosen at random by each pause
    int dragX = 0;                                // where the window drag began, in client pixels
    int dragY = 0;
    bool dragging = false;

    // The side panel, listed as controls while the screen is built.
    std::unique_ptr<OClipButton> bottomLinkButton;
    std::unique_ptr<OClipButton> startButton;
    std::unique_ptr<OClipButton> optionsButton;
    std::unique_ptr<OClipButton> top10Button;
    std::unique_ptr<OClipButton> panelLinkButton;
    std::unique_ptr<OClipButton> pauseButton;
    std::unique_ptr<OClipButton> topLinkButton;
    std::unique_ptr<OClipButton> quitButton;
    std::unique_ptr<OClipButton> minimiseButton;
    std::unique_ptr<OClipButton> helpButton;
    std::unique_ptr<OClipButton> fullScreenButton;

    // Present exactly while a pause runs.
    std::unique_ptr<OClip> pauseOverlayRight;
    std::unique_ptr<OClip> pauseOverlayLeft;

    std::unique_ptr<OClip> background;
    std::unique_ptr<AClipNum> scoreDisplay;
    std::unique_ptr<OClip> levelIndicator; // its frame number is the difficulty

    bool gameOver = false; // a finished game waits for its game-over dialog
    bool sound = false;
    bool autosave = false;
    bool paused = false;
    bool pausedOption = false;
    int level = 0;    // Difficulty
    int gameKind = 0; // BoardKind
    int gameSpeed = 3;
    int score = 100;
    bool windowMode = false; // exclusive full screen
    // The score stored with the saved game the options store holds. A save
    // that keeps that game rather than the running one (the options
    // dialog's) keeps its score with it, so the pair stays a turn's.
    int storedGameScore = PlayerOptions::kUnsavedScore;
    // The options of the moment a pause began; empty after a new game.
    std::optional<PlayerOptions> snapshot;

private:
    std::unique_ptr<OClipButton>& PanelButton(layout::PanelAction action);
    void BuildPanel();
    void BuildKindSelector();
    void RunPanelAction(layout::PanelAction action);
    // A kind chosen in the selector or its hot zones: a new game of it, or
    // the restart question first while a game with a score runs.
    void ChooseKind(int kind);
    // The kind a release chose, if any: a selector box or a hot zone beside it.
    bool KindChosenAt(OClipControl* control, int x, int y, int& kind);
    void ApplyOptionsDialog();
    void ToggleFullScreen();
    void RedrawAfterDialog();
    void FollowDrag();
    void BlinkPausePictures(int elapsedMs);
    // A copy of the shared picture at its place; null when the picture is empty.
    std::unique_ptr<OClip> AddPausePicture(const layout::PausePicture& place);
    void RemovePausePictures();
    void ShowScore();
    // The screen's options, the music switch, the volumes and the new-game
    // request as one value.
    PlayerOptions CurrentOptions() const;
    void TakeOptions(const PlayerOptions& loaded);
};

// The game kind chosen while a game runs, applied when the restart question
// is answered yes.
extern int g_pendingGameKind;
// The blink clock of the pause pictures, in milliseconds.
extern int g_pauseBlinkTime;
// The score the display last rolled to; empty until the first tick shows one.
extern std::optional<int> g_lastShownScore;
// Set by a load of the player-data file that could not read the file.
extern bool g_optionsLoadFailed;

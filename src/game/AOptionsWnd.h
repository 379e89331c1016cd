#pragma once

#include "game/AFramedWnd.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

class AGameWnd;
class AProgressBar;
class ARadioGroup;
class OClipCheckBox;

// Volumes run from 0 to 65535; a volume bar shows them as a level of 0 to 5
// (levels 4 and 5 both light all five segments). A volume outside the range
// (an unavailable mixer line reads -1) shows as the default volume does.
int VolumeLevel(int volume);
// The volume a click on segment `level` (0 to 4) of a volume bar sets.
int LevelVolume(int level);

// The options: difficulty, game speed, sound and music on or off with their
// volumes, autosave and the picture of each of the nine ordinary piece
// colours. Sound and music follow the dialog at once and Cancel puts them
// back; the other choices reach the game screen when the dialog closes with
// OK (it reads them from here). A changed difficulty asks the restart
// question first, since it replaces the running game.
class AOptionsWnd : public AFramedWnd {
public:
    static constexpr int kPanelClip = 1;
    static constexpr int kPreviewCount = 9;

    AOptionsWnd(OWindow* window, int x, int y, int width, int height);
    ~AOptionsWnd() override;

    bool Build() override;
    // Loads every control from the game screen and remembers the sound
    // state that Cancel restores.
    void ShowModal(ScreenHolder* holder) override;
    OClipControl* OnLButtonUp(int x, int y) override;
    // Steps a preview backward; nothing else in the dialog answers the right button.
    int OnRButtonUp(int x, int y) override;
    void OnOK() override;
    void OnCancel() override;
    void OnChildClosed(OEngine* child, int result) override;

    // The pictures the nine previews show, when they are nine different
    // ones (a folder with too few pictures cannot give that).
    std::optional<std::array<int, kPreviewCount>> ChosenSkins() const;

    // One frame per ordinary piece picture; copied by the previews, never shown.
    std::unique_ptr<OClip> skinStrip;
    std::unique_ptr<ARadioGroup> difficultyGroup; // 0 novice, 1 expert, 2 master
    int initialDifficulty = 0;                    // when the dialog was shown
    bool savedMusicEnabled = true;
    bool savedSoundEnabled = true;
    int savedMusicVolume = 0;
    int savedSoundVolume = 0;
    std::unique_ptr<OClipCheckBox> soundCheck;
    std::unique_ptr<OClipCheckBox> musicCheck;
    std::unique_ptr<OClipCheckBox> autosaveCheck;
    std::unique_ptr<AProgressBar> soundBar;
    std::unique_ptr<AProgressBar> musicBar;
    std::unique_ptr<AProgressBar> speedBar;
    // A strip frame index each.
    std::vector<std::unique_ptr<OClip>> previews;
    // The picture frame behind each preview.
    std::vector<std::unique_ptr<OClip>> previewFrames;
    int difficulty = 0; // chosen in the dialog

private:
    void BuildButtons();
    void BuildSkinStrip();
    void BuildPreviews();
    void BuildDifficultyGroup();
    void BuildCheckBoxes();
    void BuildBars();
    void LoadGameOptions(const AGameWnd& game);
    // Every preview under the point steps to the next picture in the
    // direction (+1 or -1) that no other preview shows.
    void CyclePreviewsAt(int x, int y, int direction);
    void StepToFreePicture(OClip& preview, int direction);
    bool IsFreePicture(const OClip& preview, int frame) const;
};

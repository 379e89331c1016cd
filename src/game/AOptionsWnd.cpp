/*
 * Lets the player edit skins, difficulty, speed, sound, music and autosave in a dialog over the
 * game. Build creates the parts, and must run before ShowModal, which fills them from the game and
 * records the audio state for a cancel. Sound and music changes act at once through g_sound,
 * g_music and g_musicEnabled, so OnCancel has to undo them. The other choices stay in the dialog's
 * own controls and fields. OnOK closes with 0 directly or, after a change of difficulty, through
 * the restart question, whose answer arrives in OnChildClosed.
 */
#include "game/AOptionsWnd.h"

#include "framework/controls/AProgressBar.h"
#include "framework/controls/ARadioGroup.h"
#include "framework/controls/OClipButton.h"
#include "framework/controls/OClipCheckBox.h"
#include "game/ARestartWnd.h"
#include "game/BattleField.h"
#include "game/GameGlobals.h"
#include "game/PiecePictures.h"
#include "game/PlayerOptions.h"
#include "game/ProcessObjects.h"
#include "game/ShowDialogs.h"
#include "game/SpriteSets.h"
#include "sound/OMusic.h"
#include "sound/OSound.h"
#include "sound/Volume.h"

#include <algorithm>

namespace {

// The divisor between volumes and bar levels: LevelVolume reaches kMaxVolume at level 4, while
// VolumeLevel shows a full volume as kFullLevel.
constexpr int kTopSegment = 4;
constexpr int kFullLevel = 5;

constexpr int kOkButtonClip = 12;
constexpr int kCancelButtonClip = 13;
constexpr int kButtonInset = 40;
constexpr int kButtonLift = 15;
constexpr double kButtonDepth = -4.0;

constexpr char kPreviewFramePath[] = "clp/set02/002.clp";
struct Point {
    int x, y;
};
// The order is that of the skins: preview i stands at position i and shows game.skins[i]. The
// second row holds four and starts 20 pixels further right.
constexpr Point kPreviewPositions[AOptionsWnd::kPreviewCount] = {
    {30, 300}, {90, 300},  {150, 300}, {210, 300}, {270, 300},
    {50, 350}, {110, 350}, {170, 350}, {230, 350}};
// A preview stands 3 pixels above its position, its frame 3 more and 3 left.
constexpr int kPreviewLift = 3;
constexpr int kFrameInset = 3;
constexpr double kPreviewDepth = -10.0;
constexpr double kPreviewFrameDepth = -9.0;

constexpr int kDifficultyClip = 24;
// The index of a position is the difficulty it selects, so reordering the entries would change the
// meaning of the stored level.
constexpr Point kDifficultyPositions[] = {{80, 55}, {80, 95}, {80, 130}};
constexpr double kDifficultyDepth = -10.0;
// Wide enough that a click on the label printed beside a box hits it.
constexpr int kDifficultyWidth = 100;

constexpr int kCheckBoxClip = 7;
constexpr int kCheckBoxWidth = 90;
constexpr double kCheckBoxDepth = -1.0;
constexpr Point kSoundCheckPosition = {12, 203};
constexpr Point kMusicCheckPosition = {12, 235};
constexpr Point kAutosaveCheckPosition = {100, 415};

constexpr int kBarSegments = 5;
constexpr int kBarX = 120;
constexpr int kSpeedBarY = 167;
constexpr int kSoundBarY = 203;
constexpr int kMusicBarY = 235;
constexpr int kBarDepth = -1;
constexpr int kBarGap = 10;
constexpr int kSpeedSegmentClip = 25;
constexpr int kVolumeSegmentClip = 7;
constexpr int kInitialBarLevel = 3;

void SetChecked(OClipCheckBox& box, bool checked) {
    if (checked)
        box.Check();
    else
        box.Uncheck();
}

void PlaceCheckBox(OClipCheckBox& box, Point position) {
    box.CopyFrom(ButtonClip(kCheckBoxClip), 0);
    // Set after CopyFrom, which gives a clip the size of its picture and would replace this width.
    box.width = kCheckBoxWidth;
    box.x = position.x;
    box.y = position.y;
    box.depth = kCheckBoxDepth;
}

// Music plays a random track while it is on.
void FollowMusicSwitch() {
    // Without a music object the switch still keeps its value in g_musicEnabled.
    if (!g_music)
        return;
    if (g_musicEnabled)
        g_music->Play(RandomTrack);
    else
        g_music->Stop();
}

int SoundVolume() {
    // Without a sound object the bar shows the default volume, and that is also what ShowModal
    // records.
    return g_sound ? g_sound->GetVolume() : kDefaultVolume;
}

int MusicVolume() {
    return g_music ? g_music->synthVolume.GetVolume() : kDefaultVolume;
}

bool CoversPoint(const OClip& clip, int x, int y) {
    // Both edges count: a clip at x 30 with width 50 covers 30 to 80 inclusive.
    return clip.x <= x && x <= clip.x + clip.width && clip.y <= y && y <= clip.y + clip.height;
}

} // namespace

int VolumeLevel(int volume) {
    volume = VolumeOrDefault(volume);
    if (volume == kMaxVolume)
        return kFullLevel;
    // Silence needs its own case, because the formula below would give it level 1. Any volume
    // above 0 but under a quarter of the maximum gives 1, and exactly half gives 2 + 1 = 3.
    if (volume == 0)
        return 0;
    return volume * kTopSegment / kMaxVolume + 1;
}

// Expects a level from 0 to 4: 0 gives silence, 2 half the maximum and 4 all of it. It is not the
// inverse of VolumeLevel, which turns that half back into 3.
int LevelVolume(int level) {
    return level * kMaxVolume / kTopSegment;
}

// The parts made here are still empty. Their pictures come in Build, and the bars and the
// difficulty group do not exist before it.
AOptionsWnd::AOptionsWnd(OWindow* hostWindow, int left, int top, int w, int h)
    : AFramedWnd(hostWindow, left, top, w, h, nullptr, std::make_unique<OClipButton>(),
                 std::make_unique<OClipButton>()),
      skinStrip(std::make_unique<OClip>()), soundCheck(std::make_unique<OClipCheckBox>()),
      musicCheck(std::make_unique<OClipCheckBox>()),
      autosaveCheck(std::make_unique<OClipCheckBox>()) {}

// The bars and the group were built on this dialog, so they go first, while it is still whole. The
// other parts are deleted by their members after this body and must be off the lists by then. The
// skin strip was never listed and needs no such step.
AOptionsWnd::~AOptionsWnd() {
    speedBar.reset();
    difficultyGroup.reset();
    musicBar.reset();
    soundBar.reset();
    for (const auto& parts : {&previews, &previewFrames}) {
        for (const std::unique_ptr<OClip>& part : *parts)
            Unlist(part.get());
    }
    for (OClipCheckBox* box : {soundCheck.get(), musicCheck.get(), autosaveCheck.get()})
        Unlist(box);
}

// The strip has to be filled before the previews, which copy it, and the sort comes last so that
// it covers every part added above.
bool AOptionsWnd::Build() {
    frame->CopyFrom(PanelClip(kPanelClip), 0);
    AFramedWnd::Build();
    BuildButtons();
    BuildSkinStrip();
    BuildPreviews();
    BuildDifficultyGroup();
    BuildCheckBoxes();
    BuildBars();
    SortClipsByDepth();
    return true;
}

void AOptionsWnd::BuildButtons() {
    okButton->CopyFrom(ButtonClip(kOkButtonClip), 0);
    cancelButton->CopyFrom(ButtonClip(kCancelButtonClip), 0);
    okButton->pixelHitTest = true;
    cancelButton->pixelHitTest = true;
    AddControl(okButton.get());
    AddControl(cancelButton.get());
    // The buttons have their size from CopyFrom by now. Both take the height of the OK button, so
    // their top edges line up.
    const int row = height - okButton->height - kButtonLift;
    okButton->x = kButtonInset;
    okButton->y = row;
    okButton->depth = kButtonDepth;
    cancelButton->x = width - cancelButton->width - kButtonInset;
    cancelButton->y = row;
    cancelButton->depth = kButtonDepth;
}

// The first frame of each ordinary piece picture the folder holds (strip
// frame k is picture k + 1; the joker is not offered), taken from the game
// screen, which loaded them all before any dialog is built. A picture that
// did not load keeps its place with an empty frame, which no preview is
// stepped to.
void AOptionsWnd::BuildSkinStrip() {
    const int count = PiecePictureFileCount();
    for (int number = 1; number <= count; ++number) {
        // Without a game screen every frame of the strip becomes an empty placeholder.
        const OClip* picture = g_battleField ? g_battleField->ballClips[number].get() : nullptr;
        const bool loaded = picture && !picture->frames.empty();
        // AddFrame takes over the bitmap, so nothing is deleted here.
        skinStrip->AddFrame(loaded ? new OBitmap(picture->frames.front().get()) : new OBitmap);
    }
}

void AOptionsWnd::BuildPreviews() {
    OClip frameTemplate;
    frameTemplate.Load(kPreviewFramePath);
    for (const Point& position : kPreviewPositions) {
        auto preview = std::make_unique<OClip>();
        // Each preview holds a copy of the whole strip, so its current frame number is the skin it
        // stands for.
        preview->CopyFrom(skinStrip.get(), 0);
        preview->x = position.x;
        preview->y = position.y - kPreviewLift;
        preview->depth = kPreviewDepth;
        // The frame number is the player's choice, so the clip must not advance by itself.
        preview->stopped = true;
        AddClip(preview.get());
        previews.push_back(std::move(preview));
        // If the frame picture did not load, the previews stand without frames and previewFrames
        // stays empty, so the two lists cannot be assumed to match by index.
        if (frameTemplate.IsEmpty())
            continue;
        auto behind = std::make_unique<OClip>();
        behind->CopyFrom(&frameTemplate, 0);
        // For the position {30, 300} the preview stands at 30, 297 and its frame at 27, 294.
        behind->x = position.x - kFrameInset;
        behind->y = position.y - kPreviewLift - kFrameInset;
        behind->depth = kPreviewFrameDepth;
        behind->stopped = true;
        AddClip(behind.get());
        previewFrames.push_back(std::move(behind));
    }
}

void AOptionsWnd::BuildDifficultyGroup() {
    // These clips and the widths below are destroyed when the method returns, so the group must
    // not hold on to pointers to them.
    std::vector<std::unique_ptr<OClip>> items;
    std::vector<OClip*> options;
    for (const Point& position : kDifficultyPositions) {
        items.push_back(std::make_unique<OClip>());
        items.back()->CopyFrom(ButtonClip(kDifficultyClip), 0);
        items.back()->x = position.x;
        items.back()->y = position.y;
        items.back()->depth = kDifficultyDepth;
        options.push_back(items.back().get());
    }
    const int widths[] = {kDifficultyWidth, kDifficultyWidth, kDifficultyWidth};
    difficultyGroup = std::make_unique<ARadioGroup>(this, options, widths);
}

void AOptionsWnd::BuildCheckBoxes() {
    PlaceCheckBox(*soundCheck, kSoundCheckPosition);
    PlaceCheckBox(*musicCheck, kMusicCheckPosition);
    PlaceCheckBox(*autosaveCheck, kAutosaveCheckPosition);
    AddControl(soundCheck.get());
    AddControl(autosaveCheck.get());
    AddControl(musicCheck.get());
}

void AOptionsWnd::BuildBars() {
    speedBar = std::make_unique<AProgressBar>(this, kBarSegments, kBarX, kSpeedBarY, kBarDepth,
                                              kBarGap, ButtonClip(kSpeedSegmentClip));
    soundBar = std::make_unique<AProgressBar>(this, kBarSegments, kBarX, kSoundBarY, kBarDepth,
                                              kBarGap, ButtonClip(kVolumeSegmentClip));
    musicBar = std::make_unique<AProgressBar>(this, kBarSegments, kBarX, kMusicBarY, kBarDepth,
                                              kBarGap, ButtonClip(kVolumeSegmentClip));
    // A starting value for all three; ShowModal sets the volume bars at each showing, and the
    // speed bar too if there is a game screen.
    for (AProgressBar* bar : {speedBar.get(), soundBar.get(), musicBar.get()})
        bar->SetLevel(kInitialBarLevel);
}

void AOptionsWnd::ShowModal(ScreenHolder* screenHolder) {
    if (const AGameWnd* game = g_battleField)
        LoadGameOptions(*game);
    // Recorded anew at each showing, before the player can change anything, so Cancel returns to
    // the state of this opening.
    savedMusicEnabled = g_musicEnabled;
    savedSoundEnabled = g_sound ? g_sound->enabled : false;
    savedMusicVolume = MusicVolume();
    savedSoundVolume = SoundVolume();
    // This moves the bar alone. The volume itself is not rounded to a level unless the player
    // clicks the bar.
    musicBar->SetLevel(VolumeLevel(savedMusicVolume));
    soundBar->SetLevel(VolumeLevel(savedSoundVolume));
    SetChecked(*musicCheck, g_musicEnabled);
    AFramedWnd::ShowModal(screenHolder);
}

void AOptionsWnd::LoadGameOptions(const AGameWnd& game) {
    for (int i = 0; i < kPreviewCount; ++i)
        previews[i]->SetFrame(game.skins[i], -1);
    speedBar->SetLevel(game.gameSpeed);
    difficulty = game.level;
    difficultyGroup->Select(difficulty);
    // The value OnOK compares with to decide whether a restart has to be confirmed.
    initialDifficulty = difficulty;
    SetChecked(*soundCheck, game.sound);
    SetChecked(*autosaveCheck, game.autosave);
}

OClipControl* AOptionsWnd::OnLButtonUp(int pointX, int pointY) {
    // A check box under the release has already toggled itself.
    OClipControl* const clicked = AFramedWnd::OnLButtonUp(pointX, pointY);
    // The speed bar changes just its own level, whereas the volume bars below also set the volume
    // at once, so that the player hears it.
    speedBar->HandleClick(clicked);
    if (soundBar->HandleClick(clicked) && g_sound)
        g_sound->SetVolume(LevelVolume(soundBar->level));
    if (musicBar->HandleClick(clicked) && g_music)
        g_music->SetVolume(LevelVolume(musicBar->level));
    if (clicked == soundCheck.get() && g_sound)
        g_sound->enabled = soundCheck->checked;
    if (clicked == musicCheck.get()) {
        g_musicEnabled = musicCheck->checked;
        FollowMusicSwitch();
    }
    // The previews are listed as clips, not controls, so they are found by the position of the
    // release rather than through clicked.
    CyclePreviewsAt(pointX, pointY, +1);
    if (difficultyGroup->HandleClick(clicked))
        difficulty = difficultyGroup->selected;
    return clicked;
}

int AOptionsWnd::OnRButtonUp(int pointX, int pointY) {
    // The right button steps backwards through the same pictures.
    CyclePreviewsAt(pointX, pointY, -1);
    return 0;
}

void AOptionsWnd::CyclePreviewsAt(int pointX, int pointY, int direction) {
    for (const std::unique_ptr<OClip>& preview : previews) {
        // Previews are placed relative to the dialog: with the dialog at x 200, a click at 245 is
        // tested as 45.
        if (!CoversPoint(*preview, pointX - this->x, pointY - this->y))
            continue;
        StepToFreePicture(*preview, direction);
        // The click sounds even when no free picture was found and the preview stayed the same.
        if (g_sound)
            g_sound->Play(SoundEffect::Click, false);
    }
}

// At most one full turn: with fewer free pictures than previews the preview
// keeps what it shows.
void AOptionsWnd::StepToFreePicture(OClip& preview, int direction) {
    const int count = preview.frameCount;
    int pictureFrame = preview.currentFrame;
    // Starting at 1 leaves out the frame already shown, and a strip of no or one frame ends the
    // loop at once.
    for (int step = 1; step < count; ++step) {
        // Adding count keeps the left side from going negative: with 12 frames, a step back from 0
        // gives 11 % 12 = 11, and a step on from 11 gives 24 % 12 = 0.
        pictureFrame = (pictureFrame + direction + count) % count;
        if (IsFreePicture(preview, pictureFrame)) {
            preview.SetFrame(pictureFrame, -1);
            return;
        }
    }
}

bool AOptionsWnd::IsFreePicture(const OClip& preview, int pictureFrame) const {
    // The previews are copies of the strip, so one frame number fits both. An empty bitmap marks a
    // picture that did not load.
    if (!skinStrip->frames[pictureFrame]->HasPixels())
        return false;
    return std::none_of(previews.begin(), previews.end(), [&](const std::unique_ptr<OClip>& other) {
        // The preview being stepped is left out of the comparison; any other one showing this
        // frame makes it taken.
        return other.get() != &preview && other->currentFrame == pictureFrame;
    });
}

std::optional<std::array<int, AOptionsWnd::kPreviewCount>> AOptionsWnd::ChosenSkins() const {
    std::array<int, kPreviewCount> skins{};
    for (int i = 0; i < kPreviewCount; ++i)
        skins[i] = previews[i]->currentFrame;
    // Callers must be ready for an empty result, which is returned instead of frames that do not
    // form a valid set.
    if (!IsSkinSet(skins))
        return std::nullopt;
    return skins;
}

void AOptionsWnd::OnOK() {
    // The final value counts, not the clicks: going from 0 to 2 and back to 0 closes without a
    // question.
    if (difficulty == initialDifficulty)
        Close(0);
    else
        ShowRestartWnd();
}

// Only the restart question opens over this dialog: yes closes it as OK
// does, anything else puts the difficulty back and leaves it open.
void AOptionsWnd::OnChildClosed(OEngine* child, int result) {
    if (child != static_cast<OEngine*>(g_restartWnd))
        return;
    if (result == 0) {
        Close(0);
        return;
    }
    // The other edits stay as they are, so pressing OK again now closes the dialog without asking.
    difficulty = initialDifficulty;
    difficultyGroup->Select(difficulty);
}

// Undoes what already took effect outside the dialog. Skins, speed, difficulty and autosave need
// no undo, since here they changed in the dialog alone.
void AOptionsWnd::OnCancel() {
    g_musicEnabled = savedMusicEnabled;
    if (g_sound)
        g_sound->enabled = savedSoundEnabled;
    if (g_music)
        g_music->SetVolume(savedMusicVolume);
    if (g_sound)
        g_sound->SetVolume(savedSoundVolume);
    // Reads g_musicEnabled, so the switch has to be restored before this call.
    FollowMusicSwitch();
    Close(1);
}

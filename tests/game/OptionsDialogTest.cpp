// The options dialog over the running game, driven through the main window:
// what it opens with, the sound and music it changes at once and puts back on
// Cancel, the piece-picture previews, the difficulty with its restart
// question, and what OK hands to the game and its file.

#include "GameScreenSupport.h"
#include "boards/CGenericGrid.h"
#include "framework/controls/AProgressBar.h"
#include "framework/controls/ARadioGroup.h"
#include "framework/controls/OClipButton.h"
#include "framework/controls/OClipCheckBox.h"
#include "game/AOptionsWnd.h"
#include "game/ARestartWnd.h"
#include "game/BattleField.h"
#include "game/GameGlobals.h"
#include "game/ProcessObjects.h"
#include "platform/Keys.h"
#include "sound/OMusic.h"
#include "sound/OSound.h"
#include "sound/OSoundData.h"
#include "support/AppHarness.h"
#include "support/FileSizeLimit.h"

#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <gtest/gtest.h>

namespace gametest {
namespace {

namespace vk = platform::vk;
using Skins = std::array<int, 9>;

// Bounds each wait for the music worker, so a command that is never logged ends as a failed check
// and not as a test that hangs.
constexpr auto kWorkerDeadline = std::chrono::seconds(30);
// The backend numbers the effects' voices in the order they load.
constexpr int kClickVoice = 0;
constexpr int kCascadeVoice = 1;

// Counts the ticked boxes. A bar lights the segment of its level and those before it, so level 0
// lights 1 and level 3 lights 4. Level 5 lights 5 as level 4 does, because a bar has no sixth
// segment.
int LitSegments(const AProgressBar& bar) {
    return static_cast<int>(std::count_if(bar.segments.begin(), bar.segments.end(),
                                          [](const OClipCheckBox* box) { return box->checked; }));
}

// Frames are read in preview order, so the result compares directly with the game's skins.
Skins PreviewFrames(const AOptionsWnd& dialog) {
    Skins frames{};
    for (int i = 0; i < 9; ++i)
        frames[i] = dialog.previews[i]->currentFrame;
    return frames;
}

// Any list that does not hold exactly nine values comes back as nine zeros. No test here expects
// that set, so a missing or cut-off entry fails the comparison.
Skins FileSkins(OConfig& file) {
    int count = 0;
    std::unique_ptr<int[]> values(file.GetIntArray("Game.Options.Skins", &count, ' '));
    Skins skins{};
    if (values && count == 9)
        std::copy(values.get(), values.get() + 9, skins.begin());
    return skins;
}

class OptionsDialog : public testing::Test {
protected:
    // The tests need a running board, which is there after the first tick. A failed assertion here
    // keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(app.StartGame());
        app.Tick();
        ASSERT_NE(app.game().board, nullptr);
    }

    // Looks the global up at each call, so it may be used only once the game has started and set
    // it.
    AOptionsWnd& dialog() const { return *g_optionsWnd; }

    // Through the side panel's options button.
    void Open() {
        app.ClickOn(app.game(), *app.game().optionsButton);
        ASSERT_EQ(app.current(), g_optionsWnd);
    }

    void Click(const OClip& control) { app.ClickOn(dialog(), control); }
    // Takes a point relative to the dialog's corner and adds the dialog's position, since the
    // harness clicks in screen coordinates.
    void ClickAt(int x, int y) { app.LeftClick(dialog().x + x, dialog().y + y); }
    // Aims at the middle of the control, whose position is relative to the dialog. With the dialog
    // at x 100 and a control at x 20 that is 40 wide, the press lands at 140. Press and release
    // share the point, so they make one click.
    void RightClick(const OClip& control) {
        const int x = dialog().x + static_cast<int>(control.x) + control.width / 2;
        const int y = dialog().y + static_cast<int>(control.y) + control.height / 2;
        app.RightDown(x, y);
        app.RightUp(x, y);
    }

    // Counts the starts of the click effect since the game began, so tests compare two readings
    // and not one total. A start is added only when the click before it has ended, which is why
    // some tests move the audio clock on first.
    int Clicks() const { return static_cast<int>(app.audio().voiceStarts(kClickVoice).size()); }

    // Returns a copy, so a snapshot stays as it was while the worker goes on logging.
    std::vector<std::string> SequencerLog() const { return app.sequencer().log(); }

    // Waits until the music worker has logged the command more times than
    // it had when `before` was taken.
    bool WaitForMore(const std::vector<std::string>& before, const std::string& prefix) const {
        // The search from position 0 matches only at the beginning of a command. "open music/"
        // thus matches whichever track was drawn.
        const auto count = [&](const std::vector<std::string>& log) {
            return std::count_if(log.begin(), log.end(), [&](const std::string& command) {
                return command.rfind(prefix, 0) == 0;
            });
        };
        // The old count comes from the caller's snapshot, not from the log as it stands now. The
        // snapshot must be taken before the action, so that a command logged before this call
        // still counts as new.
        const auto had = count(before);
        return app.sequencer().waitForLog(
            [&](const std::vector<std::string>& log) { return count(log) > had; }, kWorkerDeadline);
    }

    // Built anew with the fixture for each test, so no test sees the player file or the settings
    // another one left.
    AppHarness app;
};

TEST(VolumeLevels, FollowTheTableAndStayInsideTheBar) {
    struct Case {
        int volume;
        int level;
    };
    // The rows sit on both sides of each step. From 1 to 65534 the level is 1 plus the volume
    // divided by 16384, rounded down: 49151 gives 1 + 2 = 3 and 49152 gives 1 + 3 = 4. Silence and
    // full volume have levels of their own, 0 and 5.
    const Case cases[] = {
        {0, 0},
        {1, 1},
        {16383, 1},
        {16384, 2},
        {32767, 2},
        {0x8000, 3},
        {49151, 3},
        {49152, 4},
        {65534, 4},
        {65535, 5},
        // What an unavailable mixer line or a damaged value reads as: the default.
        {-1, 3},
        {65536, 3},
        {INT_MIN, 3},
        {INT_MAX, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VolumeLevel(c.volume), c.level) << c.volume;

    // From level 1 on, a level's volume is the highest one of its quarter. Level 2 sets 32767,
    // which reads back as 2, while 32768 would already read as 3. For level 4 that top is full
    // volume, hence the 5.
    const int volumes[] = {0, 16383, 32767, 49151, 65535};
    for (int level = 0; level < 5; ++level) {
        EXPECT_EQ(LevelVolume(level), volumes[level]);
        // A level set by a click shows as itself on the next opening, but 4 as 5.
        EXPECT_EQ(VolumeLevel(LevelVolume(level)), level == 4 ? 5 : level);
    }
}

TEST_F(OptionsDialog, OpensWithTheVolumesAsBarLevels) {
    struct Case {
        int volume;
        int level;
        int lit;
    };
    const Case cases[] = {{0, 0, 1},      {1, 1, 2},     {16384, 2, 3},
                          {0x8000, 3, 4}, {49152, 4, 5}, {65535, 5, 5}};
    // The same dialog is opened once for each row, so a level or a lit segment left from the row
    // before would show.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        // The volumes have to be set before the dialog opens, because it takes its bar levels at
        // that moment.
        g_sound->SetVolume(c.volume);
        g_music->SetVolume(c.volume);
        Open();
        for (const AProgressBar* bar : {dialog().soundBar.get(), dialog().musicBar.get()}) {
            EXPECT_EQ(bar->level, c.level);
            EXPECT_EQ(LitSegments(*bar), c.lit);
        }
        // Closes the dialog again. The next opening starts with a click on the game screen's
        // button, which needs that screen in front.
        app.Key(vk::Escape);
    }
}

TEST_F(OptionsDialog, OpensWithTheGamesChoices) {
    BattleField& game = app.game();
    // The values are set straight on the game. Difficulty, sound and autosave differ from what a
    // freshly started game has here, so a dialog that showed fixed defaults would fail.
    game.level = 2;
    game.gameSpeed = 1;
    game.sound = false;
    game.autosave = true;
    g_musicEnabled = false;
    // Holds both ends of the strip, 38 as the last frame and 0 as the first.
    game.skins = {38, 0, 1, 2, 3, 4, 5, 6, 7};

    Open();

    // The difficulty is kept in three places: the dialog's own value, the group's selection and
    // the ticks of the boxes. They have to agree, and the box of the first difficulty must have
    // lost its tick.
    EXPECT_EQ(dialog().difficulty, 2);
    EXPECT_EQ(dialog().difficultyGroup->selected, 2);
    EXPECT_TRUE(dialog().difficultyGroup->boxes[2]->checked);
    EXPECT_FALSE(dialog().difficultyGroup->boxes[0]->checked);
    EXPECT_EQ(dialog().speedBar->level, 1);
    EXPECT_FALSE(dialog().soundCheck->checked);
    EXPECT_TRUE(dialog().autosaveCheck->checked);
    EXPECT_FALSE(dialog().musicCheck->checked);
    EXPECT_EQ(PreviewFrames(dialog()), game.skins);
    // One frame for each of the 39 ordinary pieces shipped.
    EXPECT_EQ(dialog().skinStrip->frameCount, 39);
}

// Does without the fixture, because the mixer line has to be gone before the game starts and the
// fixture starts it in SetUp.
TEST(OptionsDialogMixer, AnUnavailableMusicLineOpensAsTheDefaultVolume) {
    AppHarness app;
    app.audio().setLineAvailable(platform::AudioLine::Synthesizer, false);
    ASSERT_TRUE(app.StartGame());
    // Makes sure the missing line really reads as -1. VolumeLevel turns that into level 3, which
    // lights four segments.
    ASSERT_EQ(g_music->synthVolume.GetVolume(), -1);

    app.ClickOn(app.game(), *app.game().optionsButton);
    ASSERT_EQ(app.current(), g_optionsWnd);

    EXPECT_EQ(g_optionsWnd->musicBar->level, 3);
    EXPECT_EQ(LitSegments(*g_optionsWnd->musicBar), 4);
}

TEST_F(OptionsDialog, VolumeClicksAreHeardAtOnce) {
    Open();
    // The first segment means silence, yet it stays lit: level 0 still shows one segment.
    Click(*dialog().soundBar->segments[0]);
    EXPECT_EQ(g_sound->GetVolume(), 0);
    EXPECT_EQ(dialog().soundBar->level, 0);
    EXPECT_EQ(LitSegments(*dialog().soundBar), 1);
    // Two effects are checked because a new volume has to reach all the loaded voices, not just
    // the click that was heard.
    for (int voice : {kClickVoice, kCascadeVoice})
        EXPECT_EQ(app.audio().voiceCentibels(voice), OSoundData::VolumeToCentibels(0));

    Click(*dialog().soundBar->segments[2]);
    EXPECT_EQ(g_sound->GetVolume(), 32767);
    for (int voice : {kClickVoice, kCascadeVoice})
        EXPECT_EQ(app.audio().voiceCentibels(voice), OSoundData::VolumeToCentibels(32767));

    // Goes up first and then down. Segment 4 sets 65535 and lights five, then segment 1 sets 16383
    // and must put three of them out again.
    for (int segment : {4, 1}) {
        Click(*dialog().musicBar->segments[segment]);
        // Startup may have set the line as well, so only the latest value counts.
        EXPECT_EQ(app.audio().lineSets(platform::AudioLine::Synthesizer).back(),
                  LevelVolume(segment));
        EXPECT_EQ(LitSegments(*dialog().musicBar), segment + 1);
    }
}

TEST_F(OptionsDialog, SoundAndMusicSwitchesAreHeardAtOnce) {
    Open();
    ASSERT_TRUE(g_sound->enabled);
    Click(*dialog().soundCheck);
    EXPECT_FALSE(dialog().soundCheck->checked);
    EXPECT_FALSE(g_sound->enabled);

    // Without music playing at this point, the checks for its stop below would prove nothing.
    ASSERT_TRUE(g_music->playing);
    auto before = SequencerLog();
    Click(*dialog().musicCheck);
    // The flags change within the click itself, while the worker carries out the command later.
    // The flags are therefore read directly and the log is waited for.
    EXPECT_FALSE(g_musicEnabled);
    EXPECT_FALSE(g_music->playing);
    EXPECT_TRUE(WaitForMore(before, "close"));

    before = SequencerLog();
    Click(*dialog().musicCheck);
    EXPECT_TRUE(g_musicEnabled);
    EXPECT_TRUE(g_music->playing);
    EXPECT_TRUE(WaitForMore(before, "open music/"));
}

TEST_F(OptionsDialog, AClickOnALabelBesideABoxTogglesItWithAClickSound) {
    Open();
    // Each toggle plays the click anew once the one before has ended.
    const auto clickAt = [&](int x, int y) {
        // Ten seconds on the audio clock let the previous click run out. A click still sounding
        // would not be counted as a new start.
        app.audio().advanceMs(10000);
        const int clicks = Clicks();
        ClickAt(x, y);
        EXPECT_EQ(Clicks(), clicks + 1);
    };
    const OClipCheckBox& master = *dialog().difficultyGroup->boxes[2];
    // The point lies 90 pixels right of the box's left edge, at half the box's height, so it falls
    // on the label and not on the box.
    clickAt(static_cast<int>(master.x) + 90, static_cast<int>(master.y) + master.height / 2);
    EXPECT_EQ(dialog().difficulty, 2);
    // The sound switch last: once it is off, clicks are silent.
    for (OClipCheckBox* box :
         {dialog().musicCheck.get(), dialog().autosaveCheck.get(), dialog().soundCheck.get()}) {
        // The switches do not all start in the same state, so the check is for a change and not
        // for a fixed value.
        const bool was = box->checked;
        clickAt(static_cast<int>(box->x) + 80, static_cast<int>(box->y) + box->height / 2);
        EXPECT_NE(box->checked, was);
    }
}

// Music on or off when the dialog opened, and how it is cancelled.
struct CancelCase {
    bool musicWasOn;
    bool byKey;
};

class OptionsCancel : public OptionsDialog, public testing::WithParamInterface<CancelCase> {};

TEST_P(OptionsCancel, PutsTheVolumesAndTheMusicBack) {
    const CancelCase c = GetParam();
    // Neither volume is one that a click on a bar can set. Putting them back by way of the bar
    // level would show: 20000 is level 2, which would return as 32767, and 40000 is level 3, which
    // would return as 49151.
    g_sound->SetVolume(20000);
    g_music->SetVolume(40000);
    if (!c.musicWasOn) {
        // On the game screen this key switches the music off before the dialog is opened.
        app.Key(vk::F1);
        ASSERT_FALSE(g_musicEnabled);
    }
    Open();
    const bool soundWasOn = g_sound->enabled;

    // Moves both volumes away from their start, the sound to 0 and the music to 65535, and then
    // flips both switches, so that cancelling has four things to put back.
    Click(*dialog().soundBar->segments[0]);
    Click(*dialog().musicBar->segments[4]);
    Click(*dialog().soundCheck);
    auto before = SequencerLog();
    Click(*dialog().musicCheck);
    ASSERT_NE(g_musicEnabled, c.musicWasOn);
    // The worker has taken the switch before the dialog is cancelled.
    ASSERT_TRUE(WaitForMore(before, c.musicWasOn ? "close" : "open music/"));

    // A new snapshot, taken after the worker has logged the switch. The last wait then counts only
    // commands logged from here on.
    before = SequencerLog();
    if (c.byKey)
        app.Key(vk::Escape);
    else
        Click(*dialog().cancelButton);

    EXPECT_EQ(app.current(), g_battleField);
    EXPECT_EQ(g_sound->GetVolume(), 20000);
    EXPECT_EQ(g_music->synthVolume.GetVolume(), 40000);
    EXPECT_EQ(g_sound->enabled, soundWasOn);
    EXPECT_EQ(g_musicEnabled, c.musicWasOn);
    EXPECT_EQ(g_music->playing, c.musicWasOn);
    // Music that was on starts again with a track drawn anew.
    EXPECT_TRUE(WaitForMore(before, c.musicWasOn ? "open music/" : "close"));
}

// Music on and off, each cancelled once with the button and once with the key.
INSTANTIATE_TEST_SUITE_P(Both, OptionsCancel,
                         testing::Values(CancelCase{true, false}, CancelCase{true, true},
                                         CancelCase{false, false}, CancelCase{false, true}));

TEST_F(OptionsDialog, PreviewsStepToAPictureNoOtherPreviewShows) {
    struct Case {
        const char* name;
        Skins skins;
        int preview;
        bool forward;
        int frame;
    };
    // A step moves on until it meets a frame that no other preview shows. In "wraps and skips", 38
    // goes to 0, finds 0 to 7 taken and stops at 8. In "right steps back", 18 passes 17 down to 10
    // and stops at 9. In "back past the first", 0 goes to 38 and 37, both taken, and stops at 36.
    const Case cases[] = {
        {"next free", {10, 11, 12, 13, 14, 15, 16, 17, 18}, 0, true, 19},
        {"wraps from the last", {38, 1, 2, 3, 4, 5, 6, 7, 8}, 0, true, 0},
        {"wraps and skips", {38, 0, 1, 2, 3, 4, 5, 6, 7}, 0, true, 8},
        {"right steps back", {10, 11, 12, 13, 14, 15, 16, 17, 18}, 8, false, 9},
        {"back past the first", {0, 38, 37, 1, 2, 3, 4, 5, 6}, 0, false, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The skins must be in place before the dialog opens, since the previews take their frames
        // from them then.
        app.game().skins = c.skins;
        Open();
        // The click of the options button has ended.
        app.audio().advanceMs(10000);
        const int clicks = Clicks();
        OClip& preview = *dialog().previews[c.preview];
        if (c.forward)
            Click(preview);
        else
            RightClick(preview);

        // Only the clicked preview may differ from the starting set. However many frames the step
        // passes over, it makes one click sound.
        Skins expected = c.skins;
        expected[c.preview] = c.frame;
        EXPECT_EQ(PreviewFrames(dialog()), expected);
        EXPECT_EQ(Clicks(), clicks + 1);
        app.Key(vk::Escape);
    }
}

TEST_F(OptionsDialog, AClickBesideThePreviewsChangesNone) {
    Open();
    const Skins before = PreviewFrames(dialog());
    const OClip& last = *dialog().previews[4];
    // The first point is just right of the fifth preview, level with its top, and the second is
    // elsewhere in the dialog. Both mouse buttons are tried at each, because either one changes a
    // preview that it hits.
    for (const auto& [x, y] :
         {std::pair{static_cast<int>(last.x) + last.width + 2, static_cast<int>(last.y)},
          std::pair{20, 320}}) {
        ClickAt(x, y);
        const int rx = dialog().x + x;
        const int ry = dialog().y + y;
        app.RightDown(rx, ry);
        app.RightUp(rx, ry);
    }
    EXPECT_EQ(PreviewFrames(dialog()), before);
}

// A folder with fewer usable pictures than previews: six archives, the third
// of them damaged.
TEST(OptionsDialogPictures, WithTooFewPicturesTheStepsEndAndOkKeepsTheSkins) {
    AppHarness app;
    OConfig data = PlayerDataStore();
    // These skins stand for the picture files 031 to 039, which are all removed below.
    const int beyond[] = {30, 31, 32, 33, 34, 35, 36, 37, 38};
    data.SetIntArray("Game.Options.Skins", beyond, 9, ' ');
    WritePlayerData(data);
    // Leaves the files 001 to 006. File numbers start at 1 and frames at 0, so the damaged file
    // 003 is frame 2.
    for (int number = 7; number <= 39; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "clp/set01/%03d.clp", number);
        app.dir().Remove(name);
    }
    app.dir().Write("clp/set01/003.clp", "not a sprite archive");
    ASSERT_TRUE(app.StartGame());
    app.Tick();
    const Skins skins = app.game().skins;
    ASSERT_EQ(skins, (Skins{30, 31, 32, 33, 34, 35, 36, 37, 38}));
    app.ClickOn(app.game(), *app.game().optionsButton);
    AOptionsWnd& dialog = *g_optionsWnd;
    ASSERT_EQ(app.current(), &dialog);
    // The damaged archive keeps its place in the strip. The pictures after it are not renumbered,
    // and the steps have to pass over its frame.
    ASSERT_EQ(dialog.skinStrip->frameCount, 6);

    // Every skin lies beyond the strip: all nine show frame 0.
    for (const std::unique_ptr<OClip>& preview : dialog.previews)
        app.ClickOn(dialog, *preview);
    // All previews start at 0. The first goes to 1. The second finds 1 taken and 2 damaged and
    // goes to 3, and the next two reach 4 and 5. For the fifth and those after it no frame is
    // free, so they stay at 0.
    EXPECT_EQ(PreviewFrames(dialog), (Skins{1, 3, 4, 5, 0, 0, 0, 0, 0}));
    // From 1 the search passes the damaged 2, then 3, 4 and 5, which are taken, and 0, which
    // others show. It comes full circle and leaves the picture as it is.
    app.ClickOn(dialog, *dialog.previews[0]);
    EXPECT_EQ(dialog.previews[0]->currentFrame, 1);

    app.ClickOn(dialog, *dialog.okButton);
    EXPECT_EQ(app.current(), g_battleField);
    // Four previews have moved, yet neither the game nor the file takes over their frames.
    EXPECT_EQ(app.game().skins, skins);
    OConfig file;
    ASSERT_TRUE(ReadPlayerData(file));
    EXPECT_EQ(FileSkins(file), skins);
}

TEST_F(OptionsDialog, OkHandsTheChoicesToTheGameAndWritesTheFile) {
    BattleField& game = app.game();
    game.skins = {10, 11, 12, 13, 14, 15, 16, 17, 18};
    // The checkbox clicks below toggle, so the results expected after OK hold only from these
    // starting values.
    ASSERT_TRUE(game.sound);
    ASSERT_FALSE(game.autosave);
    Open();
    Click(*dialog().speedBar->segments[1]);
    Click(*dialog().soundCheck);
    Click(*dialog().autosaveCheck);
    Click(*dialog().soundBar->segments[1]);
    // The first preview goes from 10 to 19, the next frame that is free, and has to do so first.
    // If the last preview stepped back before it, 10 would still be taken and the step would end
    // at 9.
    Click(*dialog().previews[0]);
    RightClick(*dialog().previews[8]);

    Click(*dialog().okButton);

    EXPECT_EQ(app.current(), g_battleField);
    EXPECT_EQ(game.gameSpeed, 1);
    EXPECT_FALSE(game.sound);
    EXPECT_FALSE(g_sound->enabled);
    EXPECT_TRUE(game.autosave);
    // The last preview steps back onto the picture the first one gave up.
    const Skins skins = {19, 11, 12, 13, 14, 15, 16, 17, 10};
    EXPECT_EQ(game.skins, skins);
    // The running board shows the new pictures at once.
    ASSERT_EQ(game.pictureSet.size(), 10u);
    EXPECT_EQ(game.pictureSet[1], game.ballClips[20].get());
    EXPECT_EQ(game.pictureSet[9], game.ballClips[11].get());
    EXPECT_EQ(game.board->pictures, game.pictureSet);
    EXPECT_EQ(game.levelIndicator->currentFrame, game.level);
    // The difficulty was left alone, so OK neither asks about a restart nor requests a new game.
    EXPECT_FALSE(g_newGameNeeded);

    OConfig file;
    ASSERT_TRUE(ReadPlayerData(file));
    // The fallback of -1 is none of the expected values, so an entry missing from the file fails
    // the check.
    EXPECT_EQ(file.GetInt("Game.Options.GameSpeed", -1), 1);
    EXPECT_EQ(file.GetInt("Game.Options.Sound", -1), 0);
    EXPECT_EQ(file.GetInt("Game.Options.Autosave", -1), 1);
    EXPECT_EQ(file.GetInt("Game.Options.SoundVolume", -1), 16383);
    EXPECT_EQ(file.GetInt("Game.Options.Level", -1), game.level);
    EXPECT_EQ(FileSkins(file), skins);
}

TEST_F(OptionsDialog, OkWritesThroughTheAtomicSaveAndAFailureKeepsThePreviousFile) {
    const std::string before = app.dir().Read("lumavale.dat");
    Open();
    Click(*dialog().autosaveCheck);

    testing::internal::CaptureStderr();
    {
        // Half the size of the present file is too little for a full save, so the write breaks off
        // partway. The block ends the limit before anything else is checked.
        const test_support::FileSizeLimit fullDisk(before.size() / 2);
        Click(*dialog().okButton);
    }
    const std::string errors = testing::internal::GetCapturedStderr();

    // The running game takes the choice over even though it could not be saved.
    EXPECT_TRUE(app.game().autosave);
    EXPECT_NE(errors.find("could not save lumavale.dat"), std::string::npos) << errors;
    // The whole content is compared, so a file cut short or partly rewritten would fail.
    EXPECT_EQ(app.dir().Read("lumavale.dat"), before);
}

TEST_F(OptionsDialog, ANewDifficultyAnsweredNoPutsTheChoiceBackAndStaysOpen) {
    Open();
    Click(*dialog().difficultyGroup->boxes[1]);
    ASSERT_EQ(dialog().difficulty, 1);
    Click(*dialog().okButton);
    ASSERT_EQ(app.current(), g_restartWnd);
    EXPECT_EQ(g_restartWnd->below, g_optionsWnd);

    app.ClickOn(*g_restartWnd, *g_restartWnd->noButton);

    EXPECT_EQ(app.current(), g_optionsWnd);
    // Answering no undoes the choice in the dialog's value, in the group and in the ticks alike.
    // If one were left behind, the next OK could ask again or the dialog could show a difficulty
    // that is not in use.
    EXPECT_EQ(dialog().difficulty, 0);
    EXPECT_EQ(dialog().difficultyGroup->selected, 0);
    EXPECT_TRUE(dialog().difficultyGroup->boxes[0]->checked);
    EXPECT_FALSE(dialog().difficultyGroup->boxes[1]->checked);
    EXPECT_FALSE(g_newGameNeeded);

    // The difficulty is the first again: OK closes without asking.
    app.Key(vk::Return);
    EXPECT_EQ(app.current(), g_battleField);
    EXPECT_EQ(app.game().level, 0);
}

TEST_F(OptionsDialog, ANewDifficultyAnsweredYesClosesBothAndStartsANewGameAtTheNextTick) {
    BattleField& game = app.game();
    // A score other than zero, so that the reset by the new game can be seen.
    game.score = 250;
    ASSERT_EQ(game.levelPrefix, LevelPrefix(game.gameKind, 0));
    Open();
    Click(*dialog().difficultyGroup->boxes[2]);
    Click(*dialog().okButton);
    ASSERT_EQ(app.current(), g_restartWnd);

    app.ClickOn(*g_restartWnd, *g_restartWnd->yesButton);

    EXPECT_EQ(app.current(), g_battleField);
    EXPECT_EQ(game.level, 2);
    EXPECT_EQ(game.levelIndicator->currentFrame, 2);
    // The answer only raises this flag. The board is replaced in the next tick, while the new
    // difficulty is already in the game and in its file.
    EXPECT_TRUE(g_newGameNeeded);
    // The running game goes on until the next tick.
    EXPECT_EQ(game.levelPrefix, LevelPrefix(game.gameKind, 0));
    EXPECT_EQ(game.score, 250);
    OConfig file;
    ASSERT_TRUE(ReadPlayerData(file));
    EXPECT_EQ(file.GetInt("Game.Options.Level", -1), 2);

    app.Tick();
    ASSERT_NE(game.board, nullptr);
    EXPECT_EQ(game.levelPrefix, LevelPrefix(game.gameKind, 2));
    EXPECT_EQ(game.score, 0);
    EXPECT_FALSE(g_newGameNeeded);
}

TEST_F(OptionsDialog, ADifficultyChangedAndChangedBackClosesWithoutAsking) {
    Open();
    Click(*dialog().difficultyGroup->boxes[2]);
    Click(*dialog().difficultyGroup->boxes[0]);
    // What counts is the difficulty at the moment of OK compared with the game's own, not whether
    // a box was clicked in between.
    Click(*dialog().okButton);
    EXPECT_EQ(app.current(), g_battleField);
    EXPECT_EQ(app.game().level, 0);
    EXPECT_FALSE(g_newGameNeeded);
}

} // namespace
} // namespace gametest

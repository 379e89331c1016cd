// The pause: the blinking pause pictures over a self-playing board of the
// running kind with nine random pictures, what ends it and what it brings
// back, the demo's own levels, and what a save or an options change made
// during a pause keeps.

#include "GameScreenSupport.h"
#include "boards/CGenericGrid.h"
#include "framework/controls/AClipNum.h"
#include "framework/controls/AProgressBar.h"
#include "framework/controls/ARadioGroup.h"
#include "framework/controls/OClipButton.h"
#include "framework/controls/OClipCheckBox.h"
#include "framework/screen/OClip.h"
#include "game/AManualWnd.h"
#include "game/AOptionsWnd.h"
#include "game/ARestartWnd.h"
#include "game/BattleField.h"
#include "game/BoardFactory.h"
#include "game/GameGlobals.h"
#include "game/GameScreenLayout.h"
#include "game/SpriteSets.h"
#include "platform/Keys.h"
#include "sound/OSound.h"
#include "support/AppHarness.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace gametest {
namespace {

namespace vk = platform::vk;

constexpr int kClickVoice = 0;
// Four different digits, so a digit shown in the wrong place is noticed.
constexpr int kGameScore = 1234;
// Differs from level 1, where the demo starts, so the paused game and the demo can be told apart
// by their level.
constexpr int kGameLevel = 2;
// The player's pictures of PlayerDataStore.
constexpr std::array<int, 9> kPlayerSkins = {1, 2, 3, 4, 5, 6, 7, 8, 38};

// The middle of the hot zone beside the selector that chooses the kind.
std::pair<int, int> KindZone(int kind) {
    // The zones share their left and right edges and differ in height, so the kind only decides
    // the y of the click.
    const layout::HotZone& zone = layout::kHotZones[kind];
    return {(layout::kHotZoneLeft + layout::kHotZoneRight) / 2, (zone.top + zone.bottom) / 2};
}

// Starts the game with the player's pictures and autosave as asked, chooses
// the kind with a click beside the selector, wins level 1 and gives the game
// a score: a game of the kind at level 2, waiting for a move.
void StartGameAtLevelTwo(AppHarness& app, int kind, bool autosave = false) {
    OConfig data = PlayerDataStore();
    data.SetInt("Game.Options.Autosave", autosave ? 1 : 0);
    // Kind and difficulty are fixed, so the result does not depend on what the prepared player
    // data holds. The file has to be written before the game starts and reads it.
    data.SetInt("Game.Options.GameKind", 0);
    data.SetInt("Game.Options.Level", 0);
    WritePlayerData(data);
    ASSERT_TRUE(app.StartGame());
    app.Tick();
    const auto [x, y] = KindZone(kind);
    app.LeftClick(x, y);
    BattleField& game = app.game();
    ASSERT_NE(game.board, nullptr);
    // The second member tells a self-playing demo board, true, from one that the player plays,
    // false.
    ASSERT_EQ(ClassOf(*game.board), (BoardClass{kind, false}));
    // The win is set on the board by hand, and the following tick turns it into the next level.
    game.board->levelWon = true;
    game.board->state = BoardState::Finished;
    app.Tick();
    ASSERT_EQ(game.levelNumber, kGameLevel);
    // The score is given to the board, and the ticks up to the idle state carry it over to the
    // game. By then the new board also waits for a move.
    game.board->SetScore(kGameScore);
    ASSERT_TRUE(TickUntilIdle(app));
    ASSERT_EQ(game.score, kGameScore);
}

void ClickPause(AppHarness& app) {
    app.ClickOn(app.game(), *app.game().pauseButton);
}

// The picture set the skins choose: the joker, then one picture per skin.
PictureSet PicturesOf(const BattleField& game, const std::array<int, 9>& skins) {
    // Clip 0 is the joker, so skin 0 is clip 1 and skin 38 is clip 39. The set holds plain
    // pointers to clips the game owns, which means that comparing two sets asks for the very same
    // clips.
    PictureSet pictures{game.ballClips[0].get()};
    for (int skin : skins)
        pictures.push_back(game.ballClips[skin + 1].get());
    return pictures;
}

// The store hands over an array, which is freed here once it has been copied. With a count of 0
// the result is an empty list.
std::vector<int> IntsOf(OConfig& store, const char* key) {
    int count = 0;
    const std::unique_ptr<int[]> values(store.GetIntArray(key, &count, ' '));
    return std::vector<int>(values.get(), values.get() + count);
}

std::vector<int> RecordColours(OConfig& record) {
    return IntsOf(record, "gamesave.lastturnballs");
}

std::vector<int> SkinsInFile(OConfig& data) {
    return IntsOf(data, "Game.Options.Skins");
}

std::vector<int> ListOf(const std::array<int, 9>& skins) {
    return {skins.begin(), skins.end()};
}

// Fills the places from the right: 1234 puts down 4, 3, 2 and 1, and the places left of them
// become 0. This is how the score display shows its number, with every place in use.
std::vector<int> DigitsOf(int value) {
    std::vector<int> digits(layout::kScoreDigits);
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit, value /= 10)
        *digit = value % 10;
    return digits;
}

bool Listed(const OEngine& screen, const OClip* clip) {
    return std::find(screen.clips.begin(), screen.clips.end(), clip) != screen.clips.end();
}

// Counts by depth and not by the game's own pointers, so a pause picture that was left in the
// screen's list is found even after the game has let go of it.
int PausePicturesListed(const OEngine& screen) {
    return static_cast<int>(
        std::count_if(screen.clips.begin(), screen.clips.end(),
                      [](const OClip* clip) { return clip->depth == layout::kPauseDepth; }));
}

int Clicks(AppHarness& app) {
    return static_cast<int>(app.audio().voiceStarts(kClickVoice).size());
}

// What the running game was when the pause began.
struct GameBeforePause {
    std::vector<int> colours;
    int level = 0;
    int score = 0;
    int kind = 0;
};

// Has to be called before the pause, which puts a demo board in the game board's place. The
// colours are those of the last completed turn, because that is the state a pause returns to.
GameBeforePause Remember(const BattleField& game) {
    return {game.board->lastTurnColours, game.levelNumber, game.score, game.gameKind};
}

// The running game is the one that was paused, at its last completed turn,
// with its score shown at once and the player's pictures.
void ExpectGameBack(AppHarness& app, const GameBeforePause& before) {
    BattleField& game = app.game();
    EXPECT_FALSE(game.paused);
    EXPECT_EQ(game.pauseOverlayLeft, nullptr);
    EXPECT_EQ(game.pauseOverlayRight, nullptr);
    EXPECT_EQ(PausePicturesListed(game), 0);
    ASSERT_NE(game.board, nullptr);
    EXPECT_EQ(ClassOf(*game.board), (BoardClass{before.kind, false}));
    EXPECT_EQ(game.gameKind, before.kind);
    EXPECT_EQ(game.levelNumber, before.level);
    EXPECT_EQ(BoardColours(*game.board), before.colours);
    // The record made by the pause is still there after the resume and agrees with the board that
    // was rebuilt from it.
    EXPECT_EQ(BoardColours(*game.board), RecordColours(game.pauseGame));
    EXPECT_EQ(game.score, before.score);
    EXPECT_EQ(game.board->GetScore(), before.score);
    // Read before any further tick. A score that rolled up from the demo's 0 would still show too
    // little here.
    EXPECT_EQ(ShownDigits(*game.scoreDisplay), DigitsOf(before.score)) << "at once";
    EXPECT_EQ(g_lastShownScore, before.score) << "nothing left for the tick to roll";
    EXPECT_EQ(game.skins, kPlayerSkins);
    // The skins, the picture set and the board each have to be back. If the set or the board kept
    // the demo's pictures, the player's balls would look different after the pause.
    EXPECT_EQ(game.pictureSet, PicturesOf(game, kPlayerSkins));
    EXPECT_EQ(game.board->pictures, game.pictureSet);
}

class PauseOfEveryKind : public testing::TestWithParam<int> {};

TEST_P(PauseOfEveryKind, PlaysTheDemoUntilAKeyBringsBackTheGame) {
    const int kind = GetParam();
    AppHarness app;
    StartGameAtLevelTwo(app, kind);
    BattleField& game = app.game();
    // Noted before the click, as the board it reads is gone afterwards.
    const GameBeforePause before = Remember(game);

    ClickPause(app);

    ASSERT_TRUE(game.paused);
    ASSERT_NE(game.pauseOverlayLeft, nullptr);
    ASSERT_NE(game.pauseOverlayRight, nullptr);
    struct Expected {
        const OClip* picture;
        layout::PausePicture place;
    };
    // Each picture is held against its layout entry, and its size against that of the clip it is
    // drawn from.
    for (const Expected& e : {Expected{game.pauseOverlayLeft.get(), layout::kPauseLeft},
                              Expected{game.pauseOverlayRight.get(), layout::kPauseRight}}) {
        EXPECT_TRUE(Listed(game, e.picture));
        EXPECT_EQ(e.picture->x, e.place.x);
        EXPECT_EQ(e.picture->y, e.place.y);
        EXPECT_EQ(e.picture->depth, layout::kPauseDepth);
        EXPECT_EQ(e.picture->width, PictureClip(e.place.pictureClip)->width);
        EXPECT_EQ(e.picture->height, PictureClip(e.place.pictureClip)->height);
    }
    ASSERT_NE(game.board, nullptr);
    EXPECT_EQ(ClassOf(*game.board), (BoardClass{kind, true}));
    EXPECT_EQ(game.levelNumber, 1);
    // A set drops duplicates, so a size of nine means that no picture was drawn twice.
    EXPECT_EQ(std::set<int>(game.demoSkins.begin(), game.demoSkins.end()).size(), 9u);
    EXPECT_EQ(game.pictureSet, PicturesOf(game, game.demoSkins));
    EXPECT_EQ(game.board->pictures, game.pictureSet);
    EXPECT_EQ(game.skins, kPlayerSkins) << "the options dialog shows the player's own";
    // The game under the pause was stored with its last completed turn before the demo board took
    // over.
    EXPECT_EQ(RecordColours(game.pauseGame), before.colours);

    // Nobody clicks on the board here, so a ball that moves was moved by the demo. The score and
    // its display belong to the demo meanwhile and start from 0.
    EXPECT_TRUE(app.TickUntil([&] {
        return game.board->state == BoardState::Moving ||
               game.board->state == BoardState::MovingReverse;
    })) << "the demo plays by itself";
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(ShownDigits(*game.scoreDisplay), DigitsOf(0));

    const CGenericGrid* demo = game.board.get();
    const std::array<int, 9> demoSkins = game.demoSkins;
    // A copy of the stored game. If a second press of the button paused once more, it would store
    // the demo over the player's game, and the comparison below would show it.
    const OConfig stored = game.pauseGame;
    ClickPause(app);
    EXPECT_TRUE(game.paused);
    EXPECT_EQ(game.board.get(), demo) << "the pause button again changes nothing";
    EXPECT_EQ(game.demoSkins, demoSkins);
    EXPECT_EQ(game.pauseGame.values, stored.values);

    app.ClickOn(game, *game.helpButton);
    EXPECT_EQ(app.current(), static_cast<OEngine*>(g_manualWnd)) << "the side panel works as usual";
    EXPECT_TRUE(game.paused);
    // The key goes to the window in front. The first one closes the help, and it takes a second
    // one on the game screen to end the pause.
    app.Key(vk::Return);
    ASSERT_EQ(app.current(), g_battleField);
    EXPECT_TRUE(game.paused) << "the key closed the help, not the pause";

    app.Key(vk::LetterA);
    ExpectGameBack(app, before);
    // One more tick must leave the score alone, both in the game and on the display.
    app.Tick();
    EXPECT_EQ(ShownDigits(*game.scoreDisplay), DigitsOf(before.score));
    EXPECT_EQ(game.score, before.score);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PauseOfEveryKind, testing::Range(0, kBoardKindCount));

// The ways a pause ends, each for every kind.
struct Resumer {
    const char* name;
    // A plain function pointer, so the entries of the table must be lambdas that capture nothing.
    void (*resume)(AppHarness& app, int kind);
    bool newGame; // the pause ends to start a new game
};

// The order matters: the test takes entry 3 for the choice of a kind, and the suite below runs
// through the indices 0 to 3.
const Resumer kResumers[] = {
    {"a key", [](AppHarness& app, int) { app.Key(vk::Space); }, false},
    {"a release in the play area", [](AppHarness& app, int) { app.LeftClick(300, 300); }, false},
    {"start", [](AppHarness& app, int) { app.ClickOn(app.game(), *app.game().startButton); }, true},
    {"a kind choice",
     [](AppHarness& app, int kind) {
         // Takes the next kind and wraps at the end, so the last kind chooses kind 0 and the
         // choice differs from the running kind.
         const auto [x, y] = KindZone((kind + 1) % kBoardKindCount);
         app.LeftClick(x, y);
     },
     true},
};

class PauseEnds : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(PauseEnds, WithTheGameOrItsOptionsBackFirst) {
    const auto [kind, way] = GetParam();
    const Resumer& resumer = kResumers[way];
    SCOPED_TRACE(resumer.name);
    AppHarness app;
    StartGameAtLevelTwo(app, kind);
    BattleField& game = app.game();
    // With the sound off no click would be counted at all, and the check that a resume is silent
    // would pass without meaning.
    g_sound->enabled = true;
    const GameBeforePause before = Remember(game);
    ClickPause(app);
    app.Tick();
    // Taken after the pause button's own click, so that only what the resume adds is compared.
    const int clicks = Clicks(app);

    resumer.resume(app, kind);

    EXPECT_FALSE(game.paused);
    EXPECT_EQ(PausePicturesListed(game), 0);
    EXPECT_EQ(app.current(), g_battleField) << "no restart question";
    if (!resumer.newGame) {
        ExpectGameBack(app, before);
        EXPECT_EQ(Clicks(app), clicks) << "a resume makes no click";
        return;
    }
    // Only the click beside the selector changes the kind. The start button keeps the one that was
    // paused.
    const int newKind = way == 3 ? (kind + 1) % kBoardKindCount : kind;
    EXPECT_EQ(ClassOf(*game.board), (BoardClass{newKind, false}));
    EXPECT_EQ(game.gameKind, newKind);
    // The test runs no tick in between: the new game is already there when the click returns.
    EXPECT_EQ(game.levelNumber, 1);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.skins, kPlayerSkins);
    EXPECT_EQ(game.board->pictures, PicturesOf(game, kPlayerSkins));
}

// Each kind is combined with each way. The 4 has to match the number of entries in kResumers, or a
// way would be left out or read past the end of the table.
INSTANTIATE_TEST_SUITE_P(EveryKindEveryWay, PauseEnds,
                         testing::Combine(testing::Range(0, kBoardKindCount),
                                          testing::Range(0, 4)));

TEST(Pause, OnlyAReleaseInsideThePlayAreaEndsIt) {
    struct Case {
        int x, y;
        bool resumes;
    };
    // Pairs of neighbouring points at three edges of the play area: x 61 and 584 are still inside,
    // 60 and 585 are not, and y begins at 11.
    const Case cases[] = {{61, 300, true},   {60, 300, false}, {584, 300, true},
                          {585, 300, false}, {300, 11, true},  {300, 10, false}};
    AppHarness app;
    StartGameAtLevelTwo(app, 0);
    BattleField& game = app.game();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        ClickPause(app);
        ASSERT_TRUE(game.paused);
        app.LeftClick(c.x, c.y);
        app.Tick();
        EXPECT_EQ(game.paused, !c.resumes);
        // A click outside leaves the pause on. It is ended here, because the pause button does
        // nothing during a pause and the next case has to begin a new one.
        if (game.paused)
            app.Key(vk::Space);
    }
}

TEST(Pause, ThePicturesChangeTheirVisibilityTogetherOnceMoreThan600MsHavePassed) {
    AppHarness app;
    StartGameAtLevelTwo(app, 0);
    BattleField& game = app.game();
    ClickPause(app);
    const OClip& left = *game.pauseOverlayLeft;
    const OClip& right = *game.pauseOverlayRight;
    struct Step {
        int elapsedMs;
        bool visible;
    };
    // The pictures change once more than 600 ms have added up, and the count then starts again at
    // 0. 300 + 300 is exactly 600 and changes nothing, and 1 more makes 601. The 600 that follows
    // also changes nothing, which it would if the extra millisecond were carried over. 200 + 200 +
    // 201 shows that it is the sum that counts.
    const Step steps[] = {{300, true}, {300, true}, {1, false},   {600, false}, {1, true},
                          {599, true}, {2, false},  {200, false}, {200, false}, {201, true}};
    for (const Step& step : steps) {
        app.Tick(step.elapsedMs);
        EXPECT_EQ(left.visible, step.visible) << "after " << step.elapsedMs;
        EXPECT_EQ(right.visible, step.visible);
    }
}

TEST(Pause, ADemoThatEndsStartsOverAtLevelOneAndAWonDemoLevelGoesOn) {
    struct Case {
        const char* name;
        bool won;
        bool finalLevel;
        int level;
    };
    // Without a win the demo starts over at level 1, a win takes it to level 2, and a win of the
    // final level leads back to 1.
    const Case cases[] = {{"no move left", false, false, 1},
                          {"a won level", true, false, 2},
                          {"the final level won", true, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness app;
        StartGameAtLevelTwo(app, 1);
        BattleField& game = app.game();
        const GameBeforePause before = Remember(game);
        ClickPause(app);
        app.Tick();
        if (c.finalLevel) {
            // The final level is the last position of the row whose board
            // has shrunk to 8 columns.
            game.board->levelPos = game.board->colors - 1;
            game.board->width = 8;
        }
        // The end of the level is set by hand, as waiting for the demo to win or lose would take a
        // chance number of moves.
        game.board->levelWon = c.won;
        game.board->state = BoardState::Finished;

        app.Tick();

        EXPECT_TRUE(game.paused);
        ASSERT_NE(game.board, nullptr);
        // The state tells a new board from the finished one, which would still be in its final
        // state.
        EXPECT_EQ(game.board->state, BoardState::Appearing) << "a new demo board";
        EXPECT_EQ(ClassOf(*game.board), (BoardClass{1, true}));
        EXPECT_EQ(game.levelNumber, c.level);
        // A board that ends without a win would otherwise end the game. The flag has to stay down,
        // or the next tick would replace the paused game.
        EXPECT_FALSE(g_newGameNeeded) << "no game over while paused";
        app.Key(vk::Space);
        // The demo has gone through a second board by now, and the stored game must not have been
        // touched by it.
        ExpectGameBack(app, before);
    }
}

TEST(Pause, WithoutAGameItStoresNothingAndItsEndStartsANewGame) {
    AppHarness app;
    StartGameAtLevelTwo(app, 2);
    BattleField& game = app.game();
    // Takes the board away to reach the state of a game screen without a running game.
    game.board.reset();

    ClickPause(app);
    ASSERT_TRUE(game.paused);
    // There is nothing to store, and the demo still plays. With an empty record the end of the
    // pause has nothing to bring back and asks for a new game instead.
    EXPECT_TRUE(game.pauseGame.values.empty());
    ASSERT_NE(game.board, nullptr);
    app.Key(vk::Space);

    EXPECT_FALSE(game.paused);
    EXPECT_TRUE(g_newGameNeeded);
    EXPECT_EQ(ClassOf(*game.board), (BoardClass{2, true})) << "the demo stays until the tick";
    app.Tick();
    EXPECT_EQ(ClassOf(*game.board), (BoardClass{2, false}));
    EXPECT_EQ(game.levelNumber, 1);
    EXPECT_EQ(game.score, 0);
}

TEST(Pause, StartPressedAtOnceAfterThePauseResumesInsteadOfAskingToRestart) {
    AppHarness app;
    StartGameAtLevelTwo(app, 3);
    BattleField& game = app.game();
    ClickPause(app);
    // No tick runs between the two clicks, so the start button has to know of the pause at once.
    // The score of 0 afterwards shows a new game in place of the paused one with its 1234.
    app.ClickOn(game, *game.startButton);
    EXPECT_EQ(app.current(), g_battleField);
    EXPECT_FALSE(game.paused);
    EXPECT_EQ(ClassOf(*game.board), (BoardClass{3, false}));
    EXPECT_EQ(game.score, 0);
}

// Ruling on the random pictures: the draw ends and stays within the pictures
// the board loads, whatever the picture folder holds.
TEST(PausePictures, StayWithinThePicturesTheBoardCanShowWhateverTheFolderHolds) {
    struct Case {
        const char* name;
        void (*prepare)(const ScratchGameDir& dir);
        std::set<int> allowed;
        int distinct; // pictures of a pause that are all different
    };
    std::set<int> all;
    for (int skin = 0; skin < 39; ++skin)
        all.insert(skin);
    // The pictures that may be drawn end at the first gap in the file numbers. Without 005 only
    // the skins 0 to 3 are left, although 006 and later are still there, and without 002 only skin
    // 0. Files from 040 on add nothing, because the board loads 39. With fewer than nine pictures
    // some have to repeat, but each of them is used.
    const Case cases[] = {
        {"as shipped", [](const ScratchGameDir&) {}, all, 9},
        {"numbered files beyond those loaded",
         [](const ScratchGameDir& dir) {
             const std::string picture = dir.Read("clp/set01/001.clp");
             for (int number = 40; number <= 70; ++number) {
                 char name[32];
                 std::snprintf(name, sizeof name, "clp/set01/%03d.clp", number);
                 dir.Write(name, picture);
             }
         },
         all, 9},
        {"four pictures",
         [](const ScratchGameDir& dir) { dir.Remove("clp/set01/005.clp"); },
         {0, 1, 2, 3},
         4},
        {"one picture", [](const ScratchGameDir& dir) { dir.Remove("clp/set01/002.clp"); }, {0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness app;
        // The folder has to be changed before the game starts and loads its pictures.
        c.prepare(app.dir());
        StartGameAtLevelTwo(app, 0);
        BattleField& game = app.game();
        // The draw is random, and a single pause could stay within the limits by chance, so each
        // folder is tried twenty times.
        for (int pause = 0; pause < 20; ++pause) {
            ClickPause(app);
            ASSERT_TRUE(game.paused);
            const std::set<int> chosen(game.demoSkins.begin(), game.demoSkins.end());
            EXPECT_EQ(static_cast<int>(chosen.size()), c.distinct);
            EXPECT_TRUE(
                std::includes(c.allowed.begin(), c.allowed.end(), chosen.begin(), chosen.end()));
            app.Key(vk::Space);
        }
    }
}

TEST(PausePictures, WithoutAnyPictureFileTheDemoShowsThePlayersPictures) {
    AppHarness app;
    // The gap is now at the very first number, so removing this one file leaves nothing to draw
    // from. The demo then falls back on the player's own skins.
    app.dir().Remove("clp/set01/001.clp");
    StartGameAtLevelTwo(app, 0);
    ClickPause(app);
    EXPECT_EQ(app.game().demoSkins, kPlayerSkins);
    EXPECT_EQ(app.game().board->pictures, PicturesOf(app.game(), kPlayerSkins));
}

// The window closes, or the top ten are cleared, while the demo plays.
const struct {
    const char* name;
    void (*save)(AppHarness& app);
} kPausedSaves[] = {
    {"closing the window", [](AppHarness& app) { app.Shutdown(); }},
    {"a save of the player data", [](AppHarness& app) { app.game().SaveOptions(); }},
};

TEST(PausedSave, KeepsTheGameNotTheDemoAndTheNextStartBringsItBack) {
    // Both ways write the player file while the demo is on the board, and both have to store the
    // game that lies under the pause.
    for (const auto& way : kPausedSaves) {
        SCOPED_TRACE(way.name);
        std::string playerData;
        GameBeforePause before;
        OConfig record;
        {
            AppHarness first;
            // Autosave is on, so that the saved game is taken up again at the next start.
            StartGameAtLevelTwo(first, 3, true);
            before = Remember(first.game());
            // What a save would hold right before the pause. The file written during the pause is
            // compared with it value by value.
            record = SavedGameNow(first.game());
            ClickPause(first);
            // Waits until the game's score is the demo's 0. A save that took the current score
            // would then write 0 and not 1234.
            ASSERT_TRUE(first.TickUntil([&] { return first.game().score == 0; }));

            way.save(first);

            OConfig data;
            ASSERT_TRUE(ReadPlayerData(data));
            EXPECT_EQ(SavedGameIn(data).values, record.values);
            EXPECT_EQ(data.GetInt("Game.Options.Score", -1), kGameScore);
            EXPECT_EQ(SkinsInFile(data), ListOf(kPlayerSkins));
            // Carries the file's content out of the block. The first game is gone before the
            // second one starts from this text.
            playerData = PlayerDataLeftBy(first);
        }
        AppHarness second;
        ASSERT_TRUE(StartGameAgain(second, playerData));
        // A saved game was found, so no new one is asked for, and the first tick shows the old
        // board with its level and score.
        EXPECT_FALSE(g_newGameNeeded);
        second.Tick();
        BattleField& game = second.game();
        ASSERT_NE(game.board, nullptr);
        EXPECT_EQ(ClassOf(*game.board), (BoardClass{3, false}));
        EXPECT_EQ(game.levelNumber, kGameLevel);
        EXPECT_EQ(BoardColours(*game.board), before.colours);
        EXPECT_EQ(game.score, kGameScore);
        EXPECT_EQ(game.skins, kPlayerSkins);
    }
}

// The frames the nine previews of the options dialog show.
std::array<int, 9> PreviewFrames(const AOptionsWnd& dialog) {
    std::array<int, 9> frames{};
    for (int i = 0; i < 9; ++i)
        frames[i] = dialog.previews[i]->currentFrame;
    return frames;
}

// The options dialog opened from the side panel while the demo plays.
class OptionsOverAPause : public testing::Test {
protected:
    void SetUp() override {
        StartGameAtLevelTwo(app, 2);
        // Noted before the pause, while the player's board is still the current one.
        before = Remember(app.game());
        // Sets a known state: a click on the sound switch in the tests below then turns the sound
        // off.
        g_sound->enabled = true;
        ClickPause(app);
        app.Tick();
        app.ClickOn(app.game(), *app.game().optionsButton);
        ASSERT_EQ(app.current(), g_optionsWnd);
        ASSERT_TRUE(app.game().paused) << "the side panel's dialogs open over the pause";
    }

    AOptionsWnd& dialog() const { return *g_optionsWnd; }
    void Click(const OClip& control) { app.ClickOn(dialog(), control); }

    AppHarness app;
    GameBeforePause before;
};

TEST_F(OptionsOverAPause, ShowThePlayersOwnPicturesNotTheDemos) {
    EXPECT_EQ(PreviewFrames(dialog()), kPlayerSkins);
    // If the demo had drawn the player's set, the check above could not tell which of the two the
    // dialog shows.
    EXPECT_NE(app.game().demoSkins, kPlayerSkins);
}

TEST_F(OptionsOverAPause, OkBringsTheGameBackFirstSoTheChosenOptionsStand) {
    Click(*dialog().soundCheck);
    Click(*dialog().autosaveCheck);
    Click(*dialog().speedBar->segments[4]);
    // The first preview shows 1 and finds 2 to 8 taken by the others, so it steps on to 9.
    Click(*dialog().previews[0]);
    const std::array<int, 9> chosen = PreviewFrames(dialog());
    ASSERT_NE(chosen, kPlayerSkins);

    // OK first ends the pause, which brings the stored game back together with its old options,
    // and then applies the chosen ones. The other way round, the stored options would overwrite
    // the choice.
    Click(*dialog().okButton);

    BattleField& game = app.game();
    EXPECT_EQ(app.current(), g_battleField);
    EXPECT_FALSE(game.paused);
    EXPECT_EQ(PausePicturesListed(game), 0);
    EXPECT_EQ(ClassOf(*game.board), (BoardClass{2, false}));
    EXPECT_EQ(game.levelNumber, kGameLevel);
    EXPECT_EQ(BoardColours(*game.board), before.colours);
    EXPECT_EQ(game.score, kGameScore);
    // Nothing that used to end the pause puts the old values back now.
    app.Key(vk::Space);
    app.LeftClick(300, 300);
    app.Tick();
    EXPECT_FALSE(game.sound);
    EXPECT_FALSE(g_sound->enabled);
    EXPECT_TRUE(game.autosave);
    EXPECT_EQ(game.gameSpeed, 4);
    EXPECT_EQ(game.skins, chosen);
    EXPECT_EQ(game.board->pictures, PicturesOf(game, chosen));
    OConfig data;
    ASSERT_TRUE(ReadPlayerData(data));
    EXPECT_EQ(data.GetInt("Game.Options.Sound", -1), 0);
    EXPECT_EQ(data.GetInt("Game.Options.Autosave", -1), 1);
    // The file holds the score of the game that was brought back, not the demo's 0.
    EXPECT_EQ(data.GetInt("Game.Options.Score", -1), kGameScore);
    EXPECT_EQ(SkinsInFile(data), ListOf(chosen));
}

TEST_F(OptionsOverAPause, ANewDifficultyAnsweredYesStartsItsGameAtTheNextTick) {
    Click(*dialog().difficultyGroup->boxes[2]);
    Click(*dialog().okButton);
    ASSERT_EQ(app.current(), g_restartWnd);
    app.ClickOn(*g_restartWnd, *g_restartWnd->yesButton);

    BattleField& game = app.game();
    EXPECT_EQ(app.current(), g_battleField);
    EXPECT_FALSE(game.paused);
    // Ending the pause brings back the old game, but it must not clear the request for a new one.
    // The next tick then starts kind 2 at difficulty 2, from level 1 and with no score.
    EXPECT_TRUE(g_newGameNeeded) << "the yes stands";
    app.Tick();
    EXPECT_EQ(game.level, 2);
    EXPECT_EQ(game.levelPrefix, LevelPrefix(2, 2));
    EXPECT_EQ(ClassOf(*game.board), (BoardClass{2, false}));
    EXPECT_EQ(game.levelNumber, 1);
    EXPECT_EQ(game.score, 0);
    // The pause is already over, so the key must not bring back the old difficulty from the stored
    // game.
    app.Key(vk::Space);
    EXPECT_EQ(game.level, 2);
    EXPECT_EQ(game.skins, kPlayerSkins);
}

TEST_F(OptionsOverAPause, CancelLeavesThePauseRunning) {
    const CGenericGrid* demo = app.game().board.get();
    // Cancel has to put this switch back without ending the pause, so there is a change for it to
    // undo.
    Click(*dialog().soundCheck);
    Click(*dialog().cancelButton);
    EXPECT_EQ(app.current(), g_battleField);
    EXPECT_TRUE(app.game().paused);
    // The same board object as before the dialog: the demo went on and was not started anew.
    EXPECT_EQ(app.game().board.get(), demo);
    app.Key(vk::Space);
    ExpectGameBack(app, before);
    EXPECT_TRUE(app.game().sound);
}

} // namespace
} // namespace gametest

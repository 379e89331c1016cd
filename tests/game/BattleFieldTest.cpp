// The board screen: new games, moves made with the mouse, the level advance,
// the end of a game, the picture set, the level prefix and the check of the
// level configuration.

#include "game/BattleField.h"

#include "GameScreenSupport.h"
#include "boards/CGenericGrid.h"
#include "boards/CGenericGridDemo.h"
#include "boards/CGenericGridEx.h"
#include "boards/CGenericGridExDemo.h"
#include "boards/CHoneyComb.h"
#include "boards/CHoneyCombDemo.h"
#include "boards/CHoneyCombEx.h"
#include "boards/CHoneyCombExDemo.h"
#include "boards/LevelParams.h"
#include "game/AGameOverWnd.h"
#include "game/GameGlobals.h"
#include "platform/Keys.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>
#include <typeindex>
#include <typeinfo>

namespace gametest {
namespace {

// Starts the game with the kind chosen in the player-data file and plays its
// first tick, which starts a new game.
void StartKind(AppHarness& app, int kind, int difficulty = 0) {
    // The choice has to be in the player-data file before StartGame, since the first tick builds
    // the board from it. Autosave is turned off along with it.
    OConfig data = PlayerDataStore();
    data.SetInt("Game.Options.Autosave", 0);
    data.SetInt("Game.Options.GameKind", kind);
    data.SetInt("Game.Options.Level", difficulty);
    WritePlayerData(data);
    ASSERT_TRUE(app.StartGame());
    app.Tick();
    ASSERT_NE(app.game().board, nullptr);
}

// The board is told its level has ended, the way its turn cycle ends it.
void FinishLevel(CGenericGrid& board, bool won) {
    // BattleField acts on both fields at its next tick, so a test sets them and then ticks. With
    // levelWon true the game moves on to the next level, or ends if this was the final one.
    board.levelWon = won;
    board.state = BoardState::Finished;
}

TEST(BattleField, ASwapMadeByClicksScores) {
    AppHarness app;
    StartKind(app, 0);
    // The swap is looked up only after the board has settled, so that the cells found are still in
    // place when the click arrives.
    ASSERT_TRUE(TickUntilIdle(app));
    CGenericGrid& board = *app.game().board;
    const auto swap = FindMatchingSwap(board);
    ASSERT_TRUE(swap) << "a level-1 board always offers a plain swap";
    // The click goes halfway between the two cells of the pair, and this single press and release
    // is enough to swap them.
    const auto [x, y] = MidPoint(board, swap->first, swap->second);

    app.LeftDown(x, y);
    app.LeftUp(x, y);
    EXPECT_NE(board.state, BoardState::Idle) << "the swap was taken";
    ASSERT_TRUE(TickUntilIdle(app));
    // The game takes over the board's score during a tick, so one more is run before the two are
    // compared.
    app.Tick();

    EXPECT_GT(board.GetScore(), 0);
    EXPECT_EQ(app.game().score, board.GetScore());
}

TEST(BattleField, AWonLevelIsFollowedByTheSameClassAtTheNextLevelWithTheScoreCarried) {
    struct Case {
        int kind;
        bool demo;
        std::type_index type;
    };
    // The four kinds are each played as a normal game and as a demo, because the next level must
    // keep the demo class as well as the kind.
    const Case cases[] = {
        {0, false, typeid(CGenericGrid)},      {1, false, typeid(CHoneyComb)},
        {2, false, typeid(CGenericGridEx)},    {3, false, typeid(CHoneyCombEx)},
        {0, true, typeid(CGenericGridDemo)},   {1, true, typeid(CHoneyCombDemo)},
        {2, true, typeid(CGenericGridExDemo)}, {3, true, typeid(CHoneyCombExDemo)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.demo ? " demo" : ""));
        AppHarness app;
        StartKind(app, c.kind);
        BattleField& game = app.game();
        if (c.demo)
            game.StartDemo();
        ASSERT_EQ(TypeOf(*game.board), c.type);
        // Set directly, so the expected score does not depend on any moves being played.
        game.board->SetScore(4321);
        FinishLevel(*game.board, true);

        app.Tick();

        ASSERT_NE(game.board, nullptr);
        EXPECT_EQ(TypeOf(*game.board), c.type);
        EXPECT_EQ(game.levelNumber, 2);
        EXPECT_EQ(game.board->GetScore(), 4321);
        // The new board has the carried score at once, but the game's own copy is compared only
        // after another tick, and only outside the demo.
        app.Tick();
        if (!c.demo) {
            EXPECT_EQ(game.score, 4321);
        }
    }
}

TEST(BattleField, AGameEndsWhenTheBoardHasNoMoveOrTheFinalLevelIsWon) {
    struct Case {
        const char* name;
        bool finalLevel;
        bool won;
    };
    const Case cases[] = {
        {"no move left", false, false},
        {"final level won", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness app;
        StartKind(app, 1);
        BattleField& game = app.game();
        if (c.finalLevel) {
            OConfig config = ReadGameConfig();
            // The last level is read from the configuration under the prefix in use, so the test
            // holds when the number of levels changes.
            const int finalLevel = LevelParams::Read(config, game.levelPrefix).FinalLevel();
            // Only the level: the board keeps its own fill, which has moves.
            OConfig record;
            record.SetInt("gamelevel", finalLevel);
            game.RestoreGameFrom(&record);
            ASSERT_TRUE(game.board->IsFinalLevel());
        }
        ASSERT_TRUE(TickUntilIdle(app));
        // Checked in both cases: the board that runs out of moves must not be on the final level,
        // or the two endings could not be told apart.
        ASSERT_EQ(game.board->IsFinalLevel(), c.finalLevel);
        // A score other than 0 is needed here, since the wait further down recognises the new game
        // by its board's score being 0.
        game.board->SetScore(777);
        app.Tick();
        ASSERT_EQ(game.score, 777);
        // A won final level is finished by hand. The other case starts the board's own no-moves
        // ending, which may take several ticks, so the dialog is waited for.
        if (c.won)
            FinishLevel(*game.board, true);
        else
            game.board->BeginNoMoves();

        // The ended board keeps its score under the game-over dialog; once
        // the dialog is dismissed, the new game's board starts at 0.
        ASSERT_TRUE(app.TickUntil([&] { return app.current() == g_gameOverWnd; }));
        EXPECT_TRUE(game.gameOver);
        EXPECT_EQ(game.board->GetScore(), 777);
        app.Key(platform::vk::Escape);
        ASSERT_TRUE(app.TickUntil([&] { return game.board->GetScore() == 0; }));
        // The new game keeps the chosen kind, 1, and starts again from level 1.
        EXPECT_EQ(TypeOf(*game.board), typeid(CHoneyComb));
        EXPECT_EQ(game.levelNumber, 1);
        EXPECT_EQ(game.score, 0);
        EXPECT_FALSE(game.gameOver);
    }
}

TEST(BattleField, TheDefaultSkinsPickTheirPiecePictures) {
    AppHarness app;
    ASSERT_TRUE(app.StartGame());
    const BattleField& game = app.game();
    // Position i names the clip that slot i must use: slot 1 has clip 24, for example. The slots
    // hold plain pointers to clips owned by ballClips, so pointers are compared and not pictures.
    const int entries[] = {0, 24, 17, 19, 30, 4, 7, 14, 20, 3};
    // The sizes must agree first, since the loop below indexes both lists with the same i.
    ASSERT_EQ(game.pictureSet.size(), std::size(entries));
    for (std::size_t i = 0; i < std::size(entries); ++i)
        EXPECT_EQ(game.pictureSet[i], game.ballClips[entries[i]].get()) << "entry " << i;
}

TEST(BattleField, KindThreeAtDifficultyTwoPlaysTheMasterLevelsOfTheHexagonalTurns) {
    AppHarness app;
    StartKind(app, 3, 2);
    const BattleField& game = app.game();
    // The prefix joins the kind's name to the difficulty's: kind 3 gives "honeycombex" and
    // difficulty 2 gives "master".
    EXPECT_EQ(game.levelPrefix, "honeycombex_master");
    EXPECT_EQ(TypeOf(*game.board), typeid(CHoneyCombEx));
    OConfig config = ReadGameConfig();
    // Expected values come from the same configuration, walked to level 1, so the test checks
    // which set of levels was chosen and not fixed numbers.
    EXPECT_EQ(game.board->colors,
              WalkToLevel(LevelParams::Read(config, "honeycombex_master"), 1).colors);
    EXPECT_EQ(game.board->width,
              WalkToLevel(LevelParams::Read(config, "honeycombex_master"), 1).width);
}

TEST(BattleField, TheRightButtonChangesNothingOnTheSwappingBoards) {
    for (int kind : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        AppHarness app;
        StartKind(app, kind);
        ASSERT_TRUE(TickUntilIdle(app));
        CGenericGrid& board = *app.game().board;
        // A copy taken before the click, to compare with the board after it.
        const std::vector<int> before = BoardColours(board);
        int x = 0;
        int y = 0;
        board.CellToPixel(board.width + 1, x, y);

        // Half a cell is added to the position from CellToPixel, so the click falls well inside
        // the cell and not on its edge.
        app.RightDown(x + board.gridWidth / 2, y + board.gridHeight / 2);
        app.RightUp(x + board.gridWidth / 2, y + board.gridHeight / 2);
        // A turn started by the click would show only over the following ticks, so the board gets
        // twenty of them before it is checked.
        for (int i = 0; i < 20; ++i)
            app.Tick();

        EXPECT_EQ(board.state, BoardState::Idle);
        EXPECT_EQ(BoardColours(board), before);
        EXPECT_EQ(board.GetScore(), 0);
    }
}

// A configuration that reads but cannot be played on every level is refused
// like an unreadable one.
TEST(BattleField, AnUnplayableConfigurationEndsTheStartWithTheConfigurationError) {
    struct Case {
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"honeycombex_master.colors", "2"}, {"generic_novice.colors", "10"},
        {"genericex_expert.linelen", "1"},  {"honeycomb_novice.gridwidth", "0"},
        {"generic_master.width", "-3"},     {"genericex_novice.bonusrisk", "100"},
        {"honeycomb_expert.height", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        AppHarness app;
        OConfig config = ReadGameConfig();
        // The key must already exist. A misspelt one would be added as a new entry, and the value
        // under test would stay as it was.
        ASSERT_TRUE(config.values.count(c.key));
        config.values[c.key] = c.value;
        // Written before Start, which reads the configuration and has to refuse it there.
        WriteGameConfig(config);

        EXPECT_FALSE(app.Start());

        EXPECT_EQ(app.exitCode(), 255);
        ASSERT_FALSE(app.shell().boxes().empty());
        EXPECT_EQ(app.shell().boxes().back().text,
                  "Error loading confiruration.\n Please reinstall.");
    }
}

} // namespace
} // namespace gametest

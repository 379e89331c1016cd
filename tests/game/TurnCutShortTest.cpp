// A move cut short: the game put away by a pause, by closing the window or
// by closing it and starting again, while the move's pieces still fly off,
// rise or fall in, while a cascade runs, or while the level's ending plays.
// What comes back is the last completed turn with the score it had, so no
// move scores twice; an ending is never undone: a won level goes on to the
// next, a lost game or a won last level ends in its game over.

#include "GameScreenSupport.h"
#include "boards/CGenericGrid.h"
#include "framework/controls/OClipButton.h"
#include "framework/controls/OClipEdit.h"
#include "game/AGameOverWnd.h"
#include "game/AOptionsWnd.h"
#include "game/BattleField.h"
#include "game/GameGlobals.h"
#include "game/ModeScores.h"
#include "game/SavedGame.h"
#include "platform/Keys.h"
#include "store/OConfig.h"
#include "store/TScoresTable.h"
#include "support/AppHarness.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace gametest {
namespace {

namespace vk = platform::vk;

constexpr int kScoreBefore = 120;
constexpr char kPlayer[] = "Ada";
constexpr char kPrefix[] = "generic_novice";
const std::string kCode = ScoreCode(BoardKind::Generic, Difficulty::Novice);

// A colour for every cell of the level: no run anywhere, and one swap, of
// the third and fourth pieces of the second row (1 2 becoming 2 1 after
// 1 1), makes a run of 1s. With a cascade, the first column holds 3s above
// and below the run's first piece, so the pieces that rise into its gap
// make a run of 3s.
std::vector<int> BoardWithAMove(const LevelSetup& setup, bool cascade) {
    const int ordinary = setup.colors - 1;
    std::vector<int> colours;
    for (int row = 0; row < setup.height; ++row) {
        for (int column = 0; column < setup.width; ++column)
            colours.push_back(1 + (column + 2 * row) % ordinary);
    }
    const int second = setup.width;
    for (int column = 0; column < 4; ++column)
        colours[second + column] = column == 2 ? 2 : 1;
    if (cascade) {
        for (int row : {0, 2, 3})
            colours[row * setup.width] = 3;
    }
    return colours;
}

// The pattern no swap makes a run on, for the pieces of every cell.
int NoMoveColour(const CGenericGrid& board, int cell) {
    return 1 + (cell % board.width + 2 * (cell / board.width)) % 5;
}

struct Start {
    bool lastLevel = false; // the level that ends the game, else the first
    bool cascade = false;
};

// A player with autosave on, a score and the designed board saved at the
// level; returns the level.
int WriteGame(const Start& start) {
    OConfig config = ReadGameConfig();
    const LevelParams params = LevelParams::Read(config, kPrefix);
    const int level = start.lastLevel ? params.FinalLevel() : 1;
    const LevelSetup setup = WalkToLevel(params, level);
    const std::vector<int> colours = BoardWithAMove(setup, start.cascade);
    for (int cell = 0; cell < static_cast<int>(colours.size()); ++cell) {
        EXPECT_FALSE(RunThrough(colours, setup.width, setup.height, setup.lineLen, cell))
            << "the board has a run at cell " << cell;
    }
    OConfig record;
    record.SetInt(saved_game::kLevelKey, level);
    record.SetInt("gamesave.tc", 0);
    record.SetIntArray(saved_game::kColoursKey, colours.data(), static_cast<int>(colours.size()),
                       ' ');
    OConfig data = PlayerDataStore();
    data.SetInt("Game.Options.GameKind", BoardKind::Generic);
    data.SetInt("Game.Options.Level", Difficulty::Novice);
    data.SetInt("Game.Options.Score", kScoreBefore);
    data.SetString("Game.Options.PlayerName", kPlayer);
    data.SetString("savedgame", record.SaveToText());
    WritePlayerData(data);
    return level;
}

// What the game must show once it is back.
enum class Outcome {
    LastCompletedTurn, // the board before the move, with the score before it
    NextLevel,         // the next level, with every point of the won one
    GameOver,          // the game over, with every point of the last turn
};

struct Phase {
    const char* name;
    Start start;
    Outcome outcome;
    // Before the move: what makes its turn end the way the phase needs.
    std::function<void(CGenericGrid&)> prepare;
    // Ticks the move on to the moment the game is put away.
    std::function<bool(AppHarness&)> reach;
};

bool ReachState(AppHarness& app, BoardState state) {
    return app.TickUntil([&] { return app.game().board->state == state; });
}

// The refill is random: once its pieces are on their way, every piece takes
// the colour of a pattern without a move, so the turn ends with none left.
bool ReachNoMoveEnding(AppHarness& app) {
    CGenericGrid& board = *app.game().board;
    if (!app.TickUntil([&] { return !board.risingBalls.empty(); }))
        return false;
    for (int cell = 0; cell < static_cast<int>(board.cells.size()); ++cell) {
        if (board.cells[cell])
            board.cells[cell]->colour = NoMoveColour(board, cell);
    }
    for (auto& ball : board.risingBalls)
        ball->colour = NoMoveColour(board, ball->cell);
    return ReachState(app, BoardState::NoMoves);
}

void CompleteCollection(CGenericGrid& board) {
    board.collectionSize = 0;
}

const Phase kPhases[] = {
    {"Removal",
     {false, false},
     Outcome::LastCompletedTurn,
     nullptr,
     [](AppHarness& app) { return ReachState(app, BoardState::Removing); }},
    {"Rise",
     {false, false},
     Outcome::LastCompletedTurn,
     nullptr,
     [](AppHarness& app) { return ReachState(app, BoardState::Rising); }},
    {"Refill",
     {false, false},
     Outcome::LastCompletedTurn,
     nullptr,
     [](AppHarness& app) { return ReachState(app, BoardState::Refilling); }},
    {"Cascade",
     {false, true},
     Outcome::LastCompletedTurn,
     nullptr,
     [](AppHarness& app) {
         const CGenericGrid& board = *app.game().board;
         return app.TickUntil(
             [&] { return board.cascade > 0 && board.state == BoardState::Removing; });
     }},
    {"WonLevel",
     {false, false},
     Outcome::NextLevel,
     CompleteCollection,
     [](AppHarness& app) { return ReachState(app, BoardState::Won); }},
    {"WonLastLevel",
     {true, false},
     Outcome::GameOver,
     CompleteCollection,
     [](AppHarness& app) { return ReachState(app, BoardState::Won); }},
    {"NoMoveEnding", {false, false}, Outcome::GameOver, nullptr, ReachNoMoveEnding},
};

// The game as it stood before the move and at the moment it was put away.
struct Moment {
    std::vector<int> coloursBefore;
    int level = 0;
    int scoreAtCut = 0;
};

// Starts the saved game, waits for it to come to rest, makes the move and
// ticks to the phase's moment.
Moment PlayToTheCut(AppHarness& app, const Phase& phase) {
    Moment moment;
    const int level = WriteGame(phase.start);
    EXPECT_TRUE(app.StartGame());
    BattleField& game = app.game();
    app.Tick();
    EXPECT_TRUE(TickUntilIdle(app));
    if (!game.board)
        return moment;
    CGenericGrid& board = *game.board;
    EXPECT_EQ(game.levelNumber, level);
    EXPECT_EQ(game.score, kScoreBefore);
    moment.coloursBefore = BoardColours(board);
    moment.level = game.levelNumber;
    if (phase.prepare)
        phase.prepare(board);
    const int second = board.width;
    const auto [x, y] = MidPoint(board, second + 2, second + 3);
    app.LeftDown(x, y);
    app.LeftUp(x, y);
    EXPECT_TRUE(phase.reach(app)) << "the move never reached the moment";
    moment.scoreAtCut = board.GetScore();
    EXPECT_GT(moment.scoreAtCut, kScoreBefore) << "the move has scored";
    return moment;
}

// The game back on the screen after the way it was put away.
void ExpectGameShown(AppHarness& app, const Phase& phase, const Moment& moment) {
    BattleField& game = app.game();
    ASSERT_NE(game.board, nullptr);
    EXPECT_FALSE(game.paused);
    switch (phase.outcome) {
    case Outcome::LastCompletedTurn:
        EXPECT_EQ(game.levelNumber, moment.level);
        EXPECT_EQ(BoardColours(*game.board), moment.coloursBefore);
        EXPECT_EQ(game.score, kScoreBefore) << "the move cut short has not scored";
        EXPECT_EQ(game.board->GetScore(), kScoreBefore);
        break;
    case Outcome::NextLevel:
        EXPECT_EQ(game.levelNumber, moment.level + 1) << "the won level stays won";
        EXPECT_FALSE(game.gameOver);
        EXPECT_EQ(game.score, moment.scoreAtCut);
        EXPECT_EQ(game.board->GetScore(), moment.scoreAtCut);
        break;
    case Outcome::GameOver:
        break;
    }
}

std::vector<int> ColoursIn(OConfig& record) {
    int count = 0;
    std::unique_ptr<int[]> colours(record.GetIntArray(saved_game::kColoursKey, &count, ' '));
    return std::vector<int>(colours.get(), colours.get() + count);
}

// Whether the player's score stands among the mode's ten best.
bool InTopTen(const TScoresTable& table, int score) {
    for (const RankedRecord& ranked : BestOfMode(table, kCode, kTopPlaces)) {
        if (ranked.score == score && ranked.record->name == kPlayer)
            return true;
    }
    return false;
}

void ExpectFileKeeps(const Phase& phase, const Moment& moment) {
    OConfig data;
    ASSERT_TRUE(ReadPlayerData(data));
    OConfig record;
    record.LoadFromString(data.GetString("savedgame", "missing"));
    const std::vector<int> saved = ColoursIn(record);
    const int score = data.GetInt("Game.Options.Score", -1);
    switch (phase.outcome) {
    case Outcome::LastCompletedTurn:
        EXPECT_EQ(record.GetInt(saved_game::kLevelKey, -1), moment.level);
        EXPECT_EQ(saved, moment.coloursBefore);
        EXPECT_EQ(score, kScoreBefore) << "the move cut short has not scored";
        break;
    case Outcome::NextLevel:
        EXPECT_EQ(record.GetInt(saved_game::kLevelKey, -1), moment.level + 1);
        EXPECT_EQ(score, moment.scoreAtCut);
        break;
    case Outcome::GameOver: {
        EXPECT_TRUE(record.values.empty()) << "a finished game is not continued";
        EXPECT_EQ(data.GetInt("Game.Options.NewGameNeeded", -1), 1);
        TScoresTable table;
        table.LoadFromText(data.GetString("Game.Scores.Table", ""));
        EXPECT_TRUE(InTopTen(table, moment.scoreAtCut));
        break;
    }
    }
}

using Way = void (*)(AppHarness& app, const Phase& phase, const Moment& moment);

// The pause button, then a key.
void PauseAndResume(AppHarness& app, const Phase& phase, const Moment& moment) {
    BattleField& game = app.game();
    app.ClickOn(game, *game.pauseButton);
    if (phase.outcome == Outcome::GameOver) {
        EXPECT_FALSE(game.paused) << "the game over stands instead of the pause";
        EXPECT_TRUE(game.gameOver);
        ASSERT_EQ(app.current(), g_gameOverWnd);
        EXPECT_EQ(game.score, moment.scoreAtCut);
        EXPECT_NE(g_gameOverWnd->nameEdit, nullptr) << "the score earns its place";
        return;
    }
    EXPECT_TRUE(game.paused);
    app.Tick();
    app.Key(vk::Space);
    ExpectGameShown(app, phase, moment);
}

// Alt+F4: the file keeps the game.
void CloseTheWindow(AppHarness& app, const Phase& phase, const Moment& moment) {
    EXPECT_EQ(app.Shutdown(), 0);
    ExpectFileKeeps(phase, moment);
}

// Alt+F4, then the next start restores the game (autosave is on).
void CloseAndStartAgain(AppHarness& app, const Phase& phase, const Moment& moment) {
    app.Shutdown();
    const std::string playerData = app.dir().Read("lumavale.dat");
    AppHarness next;
    next.dir().Write("lumavale.dat", playerData);
    ASSERT_TRUE(next.StartGame());
    next.Tick();
    if (phase.outcome == Outcome::GameOver) {
        ASSERT_NE(next.game().board, nullptr);
        EXPECT_EQ(next.game().levelNumber, 1) << "a new game";
        EXPECT_EQ(next.game().score, 0);
        EXPECT_FALSE(next.game().gameOver);
        EXPECT_TRUE(InTopTen(next.game().scores, moment.scoreAtCut));
        return;
    }
    ExpectGameShown(next, phase, moment);
}

struct NamedWay {
    const char* name;
    Way way;
};

const NamedWay kWays[] = {
    {"PauseAndResume", PauseAndResume},
    {"CloseTheWindow", CloseTheWindow},
    {"CloseAndStartAgain", CloseAndStartAgain},
};

void PrintTo(const Phase& phase, std::ostream* out) {
    *out << phase.name;
}

void PrintTo(const NamedWay& way, std::ostream* out) {
    *out << way.name;
}

class TurnCutShort : public testing::TestWithParam<std::tuple<Phase, NamedWay>> {};

TEST_P(TurnCutShort, KeepsTheLastCompletedTurnWithItsScoreAndNeverUndoesAnEnding) {
    const auto& [phase, way] = GetParam();
    AppHarness app;
    const Moment moment = PlayToTheCut(app, phase);
    ASSERT_FALSE(HasFailure());
    way.way(app, phase, moment);
}

INSTANTIATE_TEST_SUITE_P(EveryMomentEveryWay, TurnCutShort,
                         testing::Combine(testing::ValuesIn(kPhases), testing::ValuesIn(kWays)),
                         [](const testing::TestParamInfo<std::tuple<Phase, NamedWay>>& testCase) {
                             return std::string(std::get<0>(testCase.param).name) + "_" +
                                    std::get<1>(testCase.param).name;
                         });

// The options dialog's save rewrites the options around the game the file
// already holds, not the running one: that game keeps the score stored with
// it, never one its moves did not make.
TEST(StoredGame, TheOptionsSaveKeepsItWithItsOwnScore) {
    AppHarness app;
    WriteGame({});
    ASSERT_TRUE(app.StartGame());
    BattleField& game = app.game();
    app.Tick();
    ASSERT_TRUE(TickUntilIdle(app));
    CGenericGrid& board = *game.board;
    const std::vector<int> stored = BoardColours(board);
    const int second = board.width;
    const auto [x, y] = MidPoint(board, second + 2, second + 3);
    app.LeftDown(x, y);
    app.LeftUp(x, y);
    ASSERT_TRUE(app.TickUntil([&] { return board.state != BoardState::Idle; }));
    ASSERT_TRUE(TickUntilIdle(app)) << "the turn has ended with a move left";
    ASSERT_GT(game.score, kScoreBefore);

    app.ClickOn(game, *game.optionsButton);
    ASSERT_EQ(app.current(), g_optionsWnd);
    app.ClickOn(*g_optionsWnd, *g_optionsWnd->okButton);
    ASSERT_EQ(app.current(), g_battleField);

    OConfig data;
    ASSERT_TRUE(ReadPlayerData(data));
    OConfig record;
    record.LoadFromString(data.GetString("savedgame", ""));
    EXPECT_EQ(ColoursIn(record), stored) << "the game the file held";
    EXPECT_EQ(data.GetInt("Game.Options.Score", -1), kScoreBefore);

    const int played = game.score;
    const std::vector<int> turn = board.lastTurnColours;
    app.Shutdown();
    ASSERT_TRUE(ReadPlayerData(data));
    record.LoadFromString(data.GetString("savedgame", ""));
    EXPECT_EQ(ColoursIn(record), turn) << "the exit keeps the running game";
    EXPECT_EQ(data.GetInt("Game.Options.Score", -1), played);
}

} // namespace
} // namespace gametest

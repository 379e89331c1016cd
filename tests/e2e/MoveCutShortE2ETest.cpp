// A scoring move cut short by Alt+F4 in the real program: once the score's
// digits start to roll, the move's pieces still fly off and new ones have yet
// to come, and the window is closed. The player-data file, read back with
// the game's own reader, keeps the board before the move with the score
// before it, and the next start shows that score: the move can be played
// again, but it never scores twice.

#include "GameLayout.h"
#include "GameWindow.h"
#include "SavedSquareGame.h"
#include "boards/LevelParams.h"
#include "game/BoardFactory.h"
#include "game/GameScreenSupport.h"
#include "game/SavedGame.h"
#include "store/OConfig.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using e2e::Area;
using e2e::GameRun;

constexpr int kScoreBefore = 120;

// A player with autosave on, the score and the board saved.
void WritePlayerData(const std::vector<int>& colours) {
    OConfig data = gametest::PlayerDataStore();
    data.SetInt("Game.Options.Level", Difficulty::Novice);
    data.SetInt("Game.Options.GameKind", BoardKind::Generic);
    data.SetInt("Game.Options.Score", kScoreBefore);
    data.SetString("savedgame", e2e::SavedSquareGame(colours));
    gametest::WritePlayerData(data);
}

OConfig SavedGame(OConfig& data) {
    OConfig record;
    record.LoadFromString(data.GetString("savedgame", ""));
    return record;
}

std::vector<int> SavedColours(OConfig& data) {
    OConfig record = SavedGame(data);
    int count = 0;
    const std::unique_ptr<int[]> colours(record.GetIntArray(saved_game::kColoursKey, &count, ' '));
    return std::vector<int>(colours.get(), colours.get() + count);
}

class MoveCutShort : public e2e::XvfbTest {
protected:
    void StartToGame(std::unique_ptr<GameRun>& run) {
        run = std::make_unique<GameRun>(dir.path());
        ASSERT_TRUE(run->ShowsIntro()) << run->Errors();
        ASSERT_TRUE(run->EntersGame()) << run->Errors();
    }

    // The area once it has come to rest.
    std::vector<std::uint32_t> AtRest(const Area& area) const {
        EXPECT_TRUE(e2e::Settled(e2e::OnScreen(area, window)));
        return e2e::InGame(area);
    }

    gametest::ScratchGameDir dir;
    const Area window = e2e::GameArea();
};

TEST_F(MoveCutShort, ByAltF4KeepsTheBoardBeforeTheMoveWithTheScoreBeforeIt) {
    const std::vector<int> colours = e2e::SquareNoviceColours(true, 0);
    WritePlayerData(colours);
    const Area square = layout->board[BoardKind::Generic];
    std::vector<std::uint32_t> scoreBefore;
    {
        SCOPED_TRACE("a scoring move, and Alt+F4 while its pieces fly");
        std::unique_ptr<GameRun> run;
        ASSERT_NO_FATAL_FAILURE(StartToGame(run));
        AtRest(square);
        scoreBefore = AtRest(layout->score);

        OConfig config = gametest::ReadGameConfig();
        const int cell = config.GetInt("generic_novice.gridwidth", 0);
        ASSERT_TRUE(e2e::Click({square.x + 3 * cell, square.y + cell / 2}));
        ASSERT_TRUE(xvfb::waitFor([&] { return e2e::InGame(layout->score) != scoreBefore; }))
            << "the move did not score";
        ASSERT_TRUE(run->Quits()) << run->Errors();

        OConfig saved;
        ASSERT_TRUE(gametest::ReadPlayerData(saved));
        ASSERT_EQ(SavedColours(saved), colours)
            << "the turn had ended before the window closed: nothing was cut short";
        EXPECT_EQ(SavedGame(saved).GetInt(saved_game::kLevelKey, -1), 1);
        EXPECT_EQ(saved.GetInt("Game.Options.Score", -1), kScoreBefore)
            << "the move cut short has not scored";
    }
    {
        SCOPED_TRACE("the next start shows the score before the move");
        std::unique_ptr<GameRun> run;
        ASSERT_NO_FATAL_FAILURE(StartToGame(run));
        AtRest(square);
        EXPECT_TRUE(AtRest(layout->score) == scoreBefore) << "the score shown is not 120";
        ASSERT_TRUE(run->Quits()) << run->Errors();
        OConfig saved;
        ASSERT_TRUE(gametest::ReadPlayerData(saved));
        EXPECT_EQ(SavedColours(saved), colours);
        EXPECT_EQ(saved.GetInt("Game.Options.Score", -1), kScoreBefore);
    }
}

} // namespace

// The shipped level values played by the game's own boards, with the shipped
// pictures: every level of the walk fills and leaves a move, and simple play
// wins levels.
#include "boards/AnimationCounters.h"
#include "boards/CGenericGrid.h"
#include "boards/LevelParams.h"
#include "data/DataFiles.h"
#include "framework/OClip.h"
#include "framework/OEngine.h"
#include "framework/OWindow.h"
#include "platform/Clock.h"
#include "store/EncryptedTextFile.h"
#include "store/OConfig.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace datatest;

namespace {

constexpr int kFramePeriod = 30;

// Boards seed the generator from the clock: a fixed clock fixes the game.
class FixedClock : public platform::Clock {
public:
    explicit FixedClock(std::uint32_t ms) : ms_(ms) {}
    std::uint32_t milliseconds() override { return ms_; }
    std::int64_t unixTime() override { return 0; }
    std::tm localTime() override { return std::tm{}; }

private:
    std::uint32_t ms_;
};

// One kind and difficulty per case, so the cases run side by side.
class ShippedLevels : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        std::string text;
        ASSERT_TRUE(
            LoadEncryptedFile((GameDir() / "lumavale.cfg").string().c_str(), text, "Pux840Dov", 9));
        ASSERT_EQ(config_.LoadFromText(text.c_str()), 0);
        // The joker and the nine pictures a new player sees, as the game
        // screen builds its picture set.
        const int skins[] = {23, 16, 18, 29, 3, 6, 13, 19, 2};
        pictures_.push_back(Load("clp/set01/000.clp"));
        for (int skin : skins) {
            char path[32];
            std::snprintf(path, sizeof path, "clp/set01/%03d.clp", skin + 1);
            pictures_.push_back(Load(path));
        }
        for (const char* extra : {"clp/set02/001.clp", "clp/set02/002.clp", "clp/set02/003.clp"})
            extras_.push_back(Load(extra));
        window_.SetFramePeriod(kFramePeriod);
    }

    OClip* Load(const std::string& path) {
        owned_.push_back(std::make_unique<OClip>());
        EXPECT_TRUE(owned_.back()->Load((GameDir() / path).string().c_str())) << path;
        return owned_.back().get();
    }

    std::unique_ptr<CGenericGrid> Build(const std::string& prefix, int level, std::uint32_t seed) {
        platform::installClock(std::make_unique<FixedClock>(seed));
        ResetAnimationCounters();
        return std::make_unique<CGenericGrid>(&screen_, &pictures_, &extras_, &config_, prefix,
                                              level);
    }

    void Tick(CGenericGrid& board) {
        screen_.Tick(kFramePeriod);
        board.Tick(kFramePeriod);
    }

    OConfig config_;
    std::vector<std::unique_ptr<OClip>> owned_;
    PictureSet pictures_;
    std::vector<OClip*> extras_;
    OWindow window_;
    OEngine screen_{&window_, 0, 0, 800, 600};
};

TEST_P(ShippedLevels, EveryLevelFillsAndLeavesAMove) {
    const char* prefix = GetParam();
    const int last = LevelParams::Read(config_, prefix).FinalLevel();
    ASSERT_GT(last, 1);
    for (int level = 1; level <= last; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        auto board = Build(prefix, level, 1000u + static_cast<std::uint32_t>(level));
        for (int tick = 0; tick < 2000 && board->state == BoardState::Appearing; ++tick)
            Tick(*board);
        ASSERT_EQ(board->state, BoardState::Idle);
        EXPECT_TRUE(board->FindMove());
        EXPECT_EQ(board->IsFinalLevel(), level == last);
    }
}

// Playing the move the board's own search finds, turn after turn, as the
// self-playing boards do, wins whole games: every level's collection fills
// before the moves run out, up to the final level. A game ends at the first
// level lost, as in the game; one of three games must go all the way.
TEST_P(ShippedLevels, SimplePlayFinishesAWholeGame) {
    const char* prefix = GetParam();
    const int last = LevelParams::Read(config_, prefix).FinalLevel();
    bool finished = false;
    for (std::uint32_t seed = 1; seed <= 3 && !finished; ++seed) {
        for (int level = 1; level <= last; ++level) {
            auto board = Build(prefix, level, seed * 104729u + static_cast<std::uint32_t>(level));
            for (int tick = 0; tick < 200000 && !board->IsFinished(); ++tick) {
                Tick(*board);
                if (board->state == BoardState::Idle && board->FindMove() &&
                    board->state == BoardState::Idle)
                    board->TryMove(board->hintCell, board->hintNeighbour);
            }
            if (!board->levelWon)
                break;
            finished = level == last;
        }
    }
    EXPECT_TRUE(finished);
}

// The square boards; the other kinds join as their boards land.
INSTANTIATE_TEST_SUITE_P(Square, ShippedLevels,
                         ::testing::Values("generic_novice", "generic_expert", "generic_master"));

} // namespace

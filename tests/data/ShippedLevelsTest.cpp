// The shipped level values played by the game's own boards, with the shipped
// pictures: every level of the walk fills and leaves a move, and simple play
// wins levels.
#include "boards/CGenericGrid.h"
#include "boards/CGenericGridDemo.h"
#include "boards/CGenericGridEx.h"
#include "boards/CGenericGridExDemo.h"
#include "boards/CHoneyComb.h"
#include "boards/CHoneyCombDemo.h"
#include "boards/CHoneyCombEx.h"
#include "boards/CHoneyCombExDemo.h"
#include "boards/LevelParams.h"
#include "data/DataFiles.h"
#include "framework/screen/OClip.h"
#include "framework/screen/OEngine.h"
#include "framework/window/OWindow.h"
#include "platform/headless/HeadlessClock.h"
#include "store/EncryptedTextFile.h"
#include "store/OConfig.h"
#include "support/ProcessState.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace datatest;

namespace {

constexpr int kFramePeriod = 30;

using BoardMaker = std::unique_ptr<CGenericGrid> (*)(OEngine*, const PictureSet*,
                                                     std::vector<OClip*>*, OConfig*, std::string,
                                                     int);

template <typename Board>
std::unique_ptr<CGenericGrid> Make(OEngine* owner, const PictureSet* pictures,
                                   std::vector<OClip*>* extras, OConfig* config, std::string prefix,
                                   int level) {
    return std::make_unique<Board>(owner, pictures, extras, config, std::move(prefix), level);
}

// A kind and difficulty with the board the player gets and the board that
// plays itself, which plays the move its own search finds whenever it rests.
struct ShippedKind {
    const char* prefix;
    BoardMaker player;
    BoardMaker selfPlaying;
};

template <typename Player, typename SelfPlaying>
std::vector<ShippedKind> Difficulties(const char* novice, const char* expert, const char* master) {
    std::vector<ShippedKind> kinds;
    for (const char* prefix : {novice, expert, master})
        kinds.push_back({prefix, &Make<Player>, &Make<SelfPlaying>});
    return kinds;
}

// One kind and difficulty per case, so the cases run side by side.
class ShippedLevels : public ::testing::TestWithParam<ShippedKind> {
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

    std::unique_ptr<CGenericGrid> Build(BoardMaker make, int level, std::uint32_t seed) {
        // Boards seed the generator from the clock: a clock that stands still fixes the game.
        platform::installClock(std::make_shared<platform::HeadlessClock>(seed));
        test_support::ResetProcessState();
        return make(&screen_, &pictures_, &extras_, &config_, GetParam().prefix, level);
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
    const int last = LevelParams::Read(config_, GetParam().prefix).FinalLevel();
    ASSERT_GT(last, 1);
    for (int level = 1; level <= last; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        auto board = Build(GetParam().player, level, 1000u + static_cast<std::uint32_t>(level));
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
    const int last = LevelParams::Read(config_, GetParam().prefix).FinalLevel();
    bool finished = false;
    for (std::uint32_t seed = 1; seed <= 3 && !finished; ++seed) {
        for (int level = 1; level <= last; ++level) {
            auto board = Build(GetParam().selfPlaying, level,
                               seed * 104729u + static_cast<std::uint32_t>(level));
            for (int tick = 0; tick < 200000 && !board->IsFinished(); ++tick)
                Tick(*board);
            if (!board->levelWon)
                break;
            finished = level == last;
        }
    }
    EXPECT_TRUE(finished);
}

void PrintTo(const ShippedKind& kind, std::ostream* out) {
    *out << kind.prefix;
}

std::string CaseName(const ::testing::TestParamInfo<ShippedKind>& info) {
    return info.param.prefix;
}

INSTANTIATE_TEST_SUITE_P(Square, ShippedLevels,
                         ::testing::ValuesIn(Difficulties<CGenericGrid, CGenericGridDemo>(
                             "generic_novice", "generic_expert", "generic_master")),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Hexagonal, ShippedLevels,
                         ::testing::ValuesIn(Difficulties<CHoneyComb, CHoneyCombDemo>(
                             "honeycomb_novice", "honeycomb_expert", "honeycomb_master")),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(TurningSquare, ShippedLevels,
                         ::testing::ValuesIn(Difficulties<CGenericGridEx, CGenericGridExDemo>(
                             "genericex_novice", "genericex_expert", "genericex_master")),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(TurningHexagonal, ShippedLevels,
                         ::testing::ValuesIn(Difficulties<CHoneyCombEx, CHoneyCombExDemo>(
                             "honeycombex_novice", "honeycombex_expert", "honeycombex_master")),
                         CaseName);

} // namespace

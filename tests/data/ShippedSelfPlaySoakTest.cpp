// The shipped level values played for a long time by the boards that play
// themselves (the pause's demo boards), every kind at every difficulty, with
// every invariant of a board checked after every tick: level after level, a
// won one followed by the next and any other ending by level 1.
//
// LUMAVALE_SOAK_TURNS sets the turns per kind and difficulty; scripts/soak
// plays 10,000 under the sanitizers.

#include "boards/SelfPlayingHarness.h"
#include "boards/SoakLoop.h"
#include "data/DataFiles.h"
#include "store/EncryptedTextFile.h"
#include "support/SoakVariables.h"

#include <gtest/gtest.h>
#include <iostream>

namespace {

using namespace boards_test;

struct SoakKind {
    const char* prefix;
    BoardFactory (*factory)();
};

const SoakKind kKinds[] = {
    {"generic_novice", FactoryOf<CGenericGridDemo>},
    {"generic_expert", FactoryOf<CGenericGridDemo>},
    {"generic_master", FactoryOf<CGenericGridDemo>},
    {"honeycomb_novice", FactoryOf<CHoneyCombDemo>},
    {"honeycomb_expert", FactoryOf<CHoneyCombDemo>},
    {"honeycomb_master", FactoryOf<CHoneyCombDemo>},
    {"genericex_novice", FactoryOf<CGenericGridExDemo>},
    {"genericex_expert", FactoryOf<CGenericGridExDemo>},
    {"genericex_master", FactoryOf<CGenericGridExDemo>},
    {"honeycombex_novice", FactoryOf<CHoneyCombExDemo>},
    {"honeycombex_expert", FactoryOf<CHoneyCombExDemo>},
    {"honeycombex_master", FactoryOf<CHoneyCombExDemo>},
};

LevelParams ShippedParams(const std::string& prefix) {
    std::string text;
    EXPECT_TRUE(
        LoadEncryptedFile((datatest::GameDir() / "lumavale.cfg").c_str(), text, "Pux840Dov", 9));
    OConfig config;
    config.LoadFromText(text.c_str());
    return LevelParams::Read(config, prefix);
}

class ShippedSelfPlaySoak : public testing::TestWithParam<SoakKind> {};

TEST_P(ShippedSelfPlaySoak, EveryTickKeepsTheBoardsInvariants) {
    const long turns = test_support::RunLength("LUMAVALE_SOAK_TURNS", 150);
    BoardHarness harness(4099);
    SelfPlayingRun run(harness, GetParam().factory(), ShippedParams(GetParam().prefix));
    ASSERT_NO_FATAL_FAILURE(PlayEveryTickChecked(run, harness, turns, BrokenSelfPlayInvariant));
    std::cout << GetParam().prefix << ": " << run.turns << " turns in " << run.ticks << " ticks, "
              << run.wins << " levels won, " << run.noMoveEndings << " boards without a move\n";
}

INSTANTIATE_TEST_SUITE_P(KindsAndDifficulties, ShippedSelfPlaySoak, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<SoakKind>& testCase) {
                             return std::string(testCase.param.prefix);
                         });

} // namespace

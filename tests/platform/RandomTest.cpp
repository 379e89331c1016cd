/*
 * Checks a seeded random number generator: its sequence for seed 1, the range of its results and
 * the state it keeps per thread. Numbers are drawn in runs through draw, which moves the calling
 * thread's sequence on, so a test that needs a known position calls srand first.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

std::vector<int> draw(int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(platform::rand());
    }
    return values;
}

const std::vector<int> firstOfSeedOne = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};

TEST(Random, SeedOneGivesTheKnownSequenceAndReseedingRestartsIt) {
    platform::srand(1);
    EXPECT_EQ(draw(8), firstOfSeedOne);
    platform::srand(1);
    EXPECT_EQ(draw(8), firstOfSeedOne);
}

TEST(Random, ResultsStayWithinZeroToRandMax) {
    platform::srand(0xDEADBEEF);
    for (int value : draw(100000)) {
        ASSERT_GE(value, 0);
        ASSERT_LE(value, platform::RandMax);
    }
}

TEST(Random, EachThreadHasItsOwnSequenceStartingAtSeedOne) {
    platform::srand(12345);
    const std::vector<int> mainBefore = draw(3);
    std::vector<int> fromThread;
    // The worker draws before it seeds, so it must get the sequence of seed 1 although this thread
    // has seeded 12345.
    std::thread worker([&] {
        fromThread = draw(8);
        platform::srand(999);
        draw(5);
    });
    worker.join();
    EXPECT_EQ(fromThread, firstOfSeedOne);

    platform::srand(12345);
    draw(3);
    const std::vector<int> mainAfter = draw(3);
    platform::srand(12345);
    const std::vector<int> expected = draw(6);
    EXPECT_EQ(mainAfter, std::vector<int>(expected.begin() + 3, expected.end()));
    EXPECT_EQ(mainBefore, std::vector<int>(expected.begin(), expected.begin() + 3));
}

} // namespace

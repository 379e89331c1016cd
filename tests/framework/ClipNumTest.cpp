/*
 * Checks a number display made of sprite copies, one per decimal digit, by reading the digits'
 * states and frames directly. A digit's state is its numeral, while its frame and stopped flag
 * tell a plain numeral from a rolling or settled one. Tests build a number on the fixture's
 * screen, which lists loaded digits among its clips, then compare the digits from left to right
 * after a change of value or roll. Each number is a local variable, so it is gone before the
 * screen it was registered with.
 */
#include "framework/controls/AClipNum.h"
#include "framework/screen/OEngine.h"
#include "platform/Random.h"
#include "support/ScreenWindow.h"
#include "support/SpriteFixtures.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

class ClipNumTest : public ::testing::Test {
protected:
    test_support::ScreenWindow window;
    // Built from window, so it has to be declared after it.
    OEngine screen{window.get(), 0, 0, 200, 50};
    // Digit d is state d with five frames, 16 pixels wide.
    std::unique_ptr<OClip> digit = test_support::MakeStateClip(std::vector<int>(10, 5), 16, 20);

    // A fixed seed makes any random choice of rolling frames repeat from run to run.
    void SetUp() override { platform::srand(7); }

    static std::vector<int> States(const AClipNum& number) {
        std::vector<int> out;
        for (const OClip* d : number.digits)
            out.push_back(d->currentState);
        return out;
    }
};

TEST_F(ClipNumTest, SettledValueShowsFrameZeroOfEachDigitWithLeadingZeros) {
    AClipNum number(&screen, digit.get(), 205, 6, 10.6, 5, 0, -3);
    EXPECT_EQ(States(number), (std::vector<int>{0, 0, 0, 2, 0, 5}));
    for (const OClip* d : number.digits) {
        EXPECT_EQ(d->currentFrame, 0);
        EXPECT_FALSE(d->stopped);
        EXPECT_EQ(d->depth, -3.0);
        EXPECT_NE(std::find(screen.clips.begin(), screen.clips.end(), d), screen.clips.end());
    }
    // Six places keep 234567 of 1234567; the result 1 reports the digit that did not fit, and 205
    // below gives 0.
    EXPECT_EQ(number.SetValue(1234567, false), 1);
    EXPECT_EQ(States(number), (std::vector<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(number.SetValue(205, false), 0);
}

TEST_F(ClipNumTest, RollingRunsTheSignificantDigitsAndSettlesTheLeadingOnes) {
    AClipNum number(&screen, digit.get(), 0, 6, 0, 0, 0, 0);
    number.SetValue(205, true);
    EXPECT_EQ(States(number), (std::vector<int>{0, 0, 0, 2, 0, 5}));
    // 000205 has three leading zeros. With five frames per digit, frame 4 is the settled one and
    // frames 0 to 3 are for rolling.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(number.digits[i]->stopped) << i;
        EXPECT_EQ(number.digits[i]->currentFrame, 4) << i << ": the settled zero";
    }
    for (int i = 3; i < 6; ++i) {
        EXPECT_FALSE(number.digits[i]->stopped) << i;
        EXPECT_LT(number.digits[i]->currentFrame, 4) << i << ": a rolling frame";
    }

    // Zero has no significant digit, so even the last place settles instead of rolling.
    number.SetValue(0, true);
    for (const OClip* d : number.digits) {
        EXPECT_TRUE(d->stopped);
        EXPECT_EQ(d->currentState, 0);
        EXPECT_EQ(d->currentFrame, 4);
    }
}

TEST_F(ClipNumTest, RollFalseSettlesOnTheLastFrameAtOnce) {
    AClipNum number(&screen, digit.get(), 0, 4, 0, 0, 0, 0);
    number.SetValue(9081, false);
    number.Roll(true);
    for (const OClip* d : number.digits) {
        EXPECT_FALSE(d->stopped);
        EXPECT_LT(d->currentFrame, 4);
    }
    // Stopping the roll must leave the numerals alone and change only frame and flag.
    number.Roll(false);
    EXPECT_EQ(States(number), (std::vector<int>{9, 0, 8, 1}));
    for (const OClip* d : number.digits) {
        EXPECT_TRUE(d->stopped);
        EXPECT_EQ(d->currentFrame, 4);
    }
}

TEST_F(ClipNumTest, DigitsStandOneWidthPlusGapApart) {
    AClipNum number(&screen, digit.get(), 42, 4, 100.9, 7, -3, 0);
    for (int i = 0; i < 4; ++i) {
        // Width 16 plus gap -3 gives a step of 13, so the last digit stands at 139.9; the fraction
        // is kept.
        EXPECT_DOUBLE_EQ(number.digits[i]->x, 100.9 + 13 * i) << i;
        EXPECT_EQ(number.digits[i]->y, 7.0);
    }
}

TEST_F(ClipNumTest, DestructionTakesTheDigitsOutOfTheScreen) {
    OClip* other = test_support::MakeFrameClip(1).release();
    screen.AddClip(other);
    {
        AClipNum number(&screen, digit.get(), 5, 3, 0, 0, 0, 0);
        // One foreign clip plus three digits; only the digits may leave with the number.
        EXPECT_EQ(screen.clips.size(), 4u);
    }
    EXPECT_EQ(screen.clips, std::vector<OClip*>{other});
}

TEST_F(ClipNumTest, MissingDigitArchiveGivesEmptyUnlistedDigitsThatAreStillFreed) {
    // Leak checking in the sanitizer build catches digits nobody deletes.
    AClipNum number(&screen, "no-such-folder/num.clp", 12, 6, 0, 0, 0, 0);
    EXPECT_EQ(number.digits.size(), 6u);
    EXPECT_TRUE(screen.clips.empty());
    // The digits have no states here, so setting a value has to cope with sprites that cannot show
    // it.
    EXPECT_EQ(number.SetValue(34, true), 0);
}

} // namespace

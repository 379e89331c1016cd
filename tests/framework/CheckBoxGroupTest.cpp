/*
 * Tests two groups of check boxes on a screen: ARadioGroup, which keeps one box checked, and
 * AProgressBar, which checks the segments up to its level. A click goes to the screen, which
 * returns the control that answered, and the test passes that control to the group's HandleClick.
 * Since the box has already toggled itself by then, the group sets its boxes again from the chosen
 * index. The groups put their boxes on the screen and take them off when destroyed, so a group
 * must go before its screen.
 */
#include "framework/controls/AProgressBar.h"
#include "framework/controls/ARadioGroup.h"
#include "framework/controls/OClipCheckBox.h"
#include "framework/screen/OEngine.h"
#include "support/ScreenWindow.h"
#include "support/SpriteFixtures.h"

#include <gtest/gtest.h>

namespace {

class CheckBoxGroupTest : public ::testing::Test {
protected:
    // Declared before the screen, which needs the window's handle in its constructor and is
    // destroyed first.
    test_support::ScreenWindow window;
    OEngine screen{window.get(), 0, 0, 400, 100};
    // Owns the option sprites, of which the groups get bare pointers. The sprites keep their
    // addresses when the vector grows.
    std::vector<std::unique_ptr<OClip>> options;

    std::vector<OClip*> MakeOptions(int count) {
        std::vector<OClip*> out;
        for (int i = 0; i < count; ++i) {
            options.push_back(test_support::MakeStateClip({1, 1}, 20, 10));
            options.back()->x = 15;
            // Options stand 30 apart, so the third is at 10 + 60 = 70.
            options.back()->y = 10 + 30 * i;
            options.back()->depth = -10;
            out.push_back(options.back().get());
        }
        return out;
    }

    static std::vector<bool> Checked(const std::vector<OClipCheckBox*>& boxes) {
        std::vector<bool> out;
        for (const OClipCheckBox* box : boxes)
            out.push_back(box->checked);
        return out;
    }

    // A click as the screen sees it: the box toggles itself on the release,
    // then the owner hands the answering control to the group.
    OClipControl* Click(int x, int y) {
        screen.OnLButtonDown(x, y);
        return screen.OnLButtonUp(x, y);
    }
};

TEST_F(CheckBoxGroupTest, RadioBoxesStandOnTheirOptionsAndOneIsChecked) {
    ARadioGroup group(&screen, MakeOptions(4), nullptr);
    ASSERT_EQ(group.boxes.size(), 4u);
    EXPECT_EQ(screen.controls.size(), 4u);
    EXPECT_EQ(group.boxes[2]->y, 70.0);
    EXPECT_EQ(group.boxes[2]->depth, -10.0);
    EXPECT_EQ(group.selected, 0);

    group.Select(2);
    EXPECT_EQ(Checked(group.boxes), (std::vector<bool>{false, false, true, false}));
    EXPECT_TRUE(group.HandleClick(Click(20, 15)));
    EXPECT_EQ(Checked(group.boxes), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(group.selected, 0);

    // The release has just unchecked this box, so the group has to check it again.
    EXPECT_TRUE(group.HandleClick(Click(20, 15))) << "clicking the selected box keeps it";
    EXPECT_EQ(Checked(group.boxes), (std::vector<bool>{true, false, false, false}));
}

TEST_F(CheckBoxGroupTest, RadioSelectionOutsideTheGroupIsIgnored) {
    ARadioGroup group(&screen, MakeOptions(4), nullptr);
    group.Select(1);
    // 4 is the first index past the four boxes, and -1 lies below the first.
    for (int index : {4, 9, -1}) {
        group.Select(index);
        EXPECT_EQ(group.selected, 1) << index;
        EXPECT_EQ(Checked(group.boxes), (std::vector<bool>{false, true, false, false})) << index;
    }
    OClipCheckBox stranger;
    EXPECT_FALSE(group.HandleClick(&stranger));
    EXPECT_FALSE(group.HandleClick(nullptr));
}

TEST_F(CheckBoxGroupTest, RadioWidthsWidenTheHitArea) {
    const int widths[] = {100, 100};
    ARadioGroup group(&screen, MakeOptions(2), widths);
    EXPECT_EQ(group.boxes[0]->width, 100);
    // A sprite 20 wide at x 15 ends at 35; with the given width of 100 the box reaches 115 and
    // catches the click at 110.
    EXPECT_EQ(Click(110, 15), group.boxes[0]);
}

TEST_F(CheckBoxGroupTest, GroupDestructionTakesItsBoxesOutOfTheScreen) {
    {
        ARadioGroup group(&screen, MakeOptions(3), nullptr);
        AProgressBar bar(&screen, 2, 0, 0, 0, 0, options[0].get());
        // Three radio boxes and two bar segments.
        EXPECT_EQ(screen.controls.size(), 5u);
    }
    EXPECT_TRUE(screen.clips.empty());
    EXPECT_TRUE(screen.controls.empty());
}

TEST_F(CheckBoxGroupTest, BarSegmentsStandOneWidthPlusGapApart) {
    MakeOptions(1);
    // Segment i stands at 100 + 2 + i * (20 + 2), with the gap also before the first: segment 4 is
    // at 190.
    AProgressBar bar(&screen, 5, 100, 40, -4, 2, options[0].get());
    std::vector<double> xs;
    for (const OClipCheckBox* segment : bar.segments) {
        xs.push_back(segment->x);
        EXPECT_EQ(segment->y, 40.0);
        EXPECT_EQ(segment->depth, -4.0);
        EXPECT_FALSE(segment->checked);
    }
    EXPECT_EQ(xs, (std::vector<double>{102, 124, 146, 168, 190}));
}

TEST_F(CheckBoxGroupTest, BarLevelChecksEverySegmentUpToIt) {
    MakeOptions(1);
    AProgressBar bar(&screen, 5, 100, 40, 0, 2, options[0].get());
    // The level is the index of the last checked segment, so level 0 still checks one. A level
    // above the segment count is stored as that count, as 6 becomes 5.
    const struct {
        int level;
        std::vector<bool> checked;
        int stored;
    } cases[] = {
        {0, {true, false, false, false, false}, 0},
        {3, {true, true, true, true, false}, 3},
        {5, {true, true, true, true, true}, 5},
        {6, {true, true, true, true, true}, 5},
    };
    for (const auto& c : cases) {
        bar.SetLevel(c.level);
        EXPECT_EQ(Checked(bar.segments), c.checked) << c.level;
        EXPECT_EQ(bar.level, c.stored) << c.level;
    }
}

TEST_F(CheckBoxGroupTest, ClickingASegmentSetsTheLevelWhateverItsOwnToggleDid) {
    MakeOptions(1);
    AProgressBar bar(&screen, 5, 100, 40, 0, 2, options[0].get());
    bar.SetLevel(1);
    // 170 falls on segment 3, which covers 168 to 188. Its own toggle leaves segment 2 unchecked,
    // and the group fills that in.
    EXPECT_TRUE(bar.HandleClick(Click(170, 45)));
    EXPECT_EQ(bar.level, 3);
    EXPECT_EQ(Checked(bar.segments), (std::vector<bool>{true, true, true, true, false}));
    // Segment 0 was checked, so its toggle has cleared it before the group checks it again.
    EXPECT_TRUE(bar.HandleClick(Click(103, 45)));
    EXPECT_EQ(bar.level, 0);
    EXPECT_EQ(Checked(bar.segments), (std::vector<bool>{true, false, false, false, false}));
    OClipCheckBox stranger;
    EXPECT_FALSE(bar.HandleClick(&stranger));
}

} // namespace

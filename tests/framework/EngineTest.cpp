/*
 * Checks how the screen moves, ticks, sorts and drops its sprites. A sprite class and a screen
 * class write their hooks into one shared log, so a test can compare the exact order of events.
 * Within a tick the screen first moves a sprite, along its path if it has one and otherwise by its
 * velocity, then calls the sprite's own Tick, and removes a sprite whose lifetime has run out
 * before it goes on to the next. Other tests add, remove and sort directly and look at the
 * screen's two lists, clips and controls.
 */
#include "framework/controls/OClipButton.h"
#include "framework/screen/OEngine.h"
#include "support/ScreenWindow.h"
#include "support/SpriteFixtures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

using test_support::MakeFrameClip;

namespace {

// A sprite that says when it is deleted and logs its hooks.
class WatchedClip : public OClip {
public:
    WatchedClip(std::vector<std::string>* eventLog, std::string label)
        : log(eventLog), name(std::move(label)) {
        // The screen ignores a sprite without frames, so each watched sprite needs at least one.
        test_support::AddFrames(*this, 1);
    }
    ~WatchedClip() override { log->push_back(name + " deleted"); }
    void OnFinished() override { log->push_back(name + " finished"); }
    void OnWaypoint(PointSpeed p) override { log->push_back(name + " waypoint " + Tag(p)); }
    void OnPathEnd(PointSpeed p) override { log->push_back(name + " path end " + Tag(p)); }
    void Tick(int elapsedMs) override {
        // Written before the base class runs, so whatever follows from the base Tick stands after
        // this entry in the log.
        log->push_back(name + " tick");
        OClip::Tick(elapsedMs);
    }
    // The hooks log only tag1, the third value of a waypoint, so {12, 0, 5, 0, 3} shows up as 5.
    static std::string Tag(const PointSpeed& p) { return std::to_string(p.tag1); }
    std::vector<std::string>* log;
    std::string name;
};

class WatchingScreen : public OEngine {
public:
    WatchingScreen(OWindow* hostWindow, std::vector<std::string>* eventLog)
        : OEngine(hostWindow, 0, 0, 100, 100), log(eventLog) {}
    void OnClipFinished(OClip*) override { log->push_back("screen finished"); }
    void OnClipWaypoint(OClip*, PointSpeed p) override {
        log->push_back("screen waypoint " + WatchedClip::Tag(p));
    }
    void OnClipPathEnd(OClip*, PointSpeed p) override {
        log->push_back("screen path end " + WatchedClip::Tag(p));
    }
    std::vector<std::string>* log;
};

class EngineTest : public ::testing::Test {
protected:
    test_support::ScreenWindow window;
    // Declared before the screen and therefore destroyed after it, so a sprite deleted as late as
    // the screen's own destruction can still write its entry.
    std::vector<std::string> log;
    WatchingScreen screen{window.get(), &log};

    WatchedClip* Add(const std::string& name) {
        auto* clip = new WatchedClip(&log, name);
        screen.AddClip(clip);
        return clip;
    }
};

TEST_F(EngineTest, MovementStepsAreWholeFramePeriodsCappedAtFive) {
    const struct {
        int elapsed;
        double steps;
    } cases[] = {{29, 0}, {30, 1}, {59, 1}, {95, 3}, {149, 4}, {200, 5}, {300, 5}};
    // The steps are the elapsed time divided by 30, rounded down and limited to 5: 95 gives 3, and
    // 200 would give 6 but gives 5. The cases share one screen, so they also show that it carries
    // no rest over: 29 ms kept from the first case would turn the 59 of the third into 88, which
    // is two steps and not one.
    for (const auto& c : cases) {
        WatchedClip* clip = Add("c");
        clip->vx = 2.0;
        clip->vy = -1.0;
        clip->vz = 0.5;
        screen.Tick(c.elapsed);
        EXPECT_DOUBLE_EQ(clip->x, 2.0 * c.steps) << c.elapsed;
        EXPECT_DOUBLE_EQ(clip->y, -c.steps) << c.elapsed;
        EXPECT_DOUBLE_EQ(clip->depth, 0.5 * c.steps) << c.elapsed;
        // Deletes the sprite as well, so each case starts with an empty screen.
        screen.RemoveClip(clip, true);
    }
}

TEST_F(EngineTest, WaypointStepPointsAtTheTargetWithTheWaypointsSpeed) {
    const struct {
        const char* name;
        double tx, ty, speed;
        int elapsed;
        double x, y;
    } cases[] = {
        {"straight up", 0, -100, 4, 60, 0.00002, -8},
        {"straight right", 100, 0, 4, 30, 4, 0.00001},
        {"straight left", -100, 0, 3, 90, -9, 0.00003},
        {"diagonal 3-4-5", 30, 40, 5, 30, 3, 4},
        {"diagonal down left, two steps", -60, 80, 5, 60, -6, 8},
    };
    // The step is the waypoint's speed split along the direction to the target: (-60, 80) is 100
    // away, so speed 5 gives (-3, 4) per step and (-6, 8) after two. An axis with no distance to
    // cover still drifts by 0.00001 per step, which is why straight left ends at 0.00003 after
    // three. The tolerance is small enough to notice that drift.
    for (const auto& c : cases) {
        WatchedClip* clip = Add("c");
        clip->AppendPath({{c.tx, c.ty, 0, 0, c.speed}}, false);
        screen.Tick(c.elapsed);
        EXPECT_NEAR(clip->x, c.x, 1e-9) << c.name;
        EXPECT_NEAR(clip->y, c.y, 1e-9) << c.name;
        // The target is still ahead, so the waypoint has to stay in the path.
        EXPECT_EQ(clip->path.size(), 1u) << c.name;
        EXPECT_EQ(clip->vx, 0.0) << c.name << ": the step is not stored";
        screen.RemoveClip(clip, true);
    }
}

TEST_F(EngineTest, ReachingTheLastWaypointSnapsAndRunsThePathEndHooksOnce) {
    WatchedClip* clip = Add("c");
    clip->x = 10;
    clip->vx = 7;
    clip->vy = 7;
    // Only 2 pixels remain and the step is 3, so the sprite is put exactly on the target instead
    // of passing it.
    clip->AppendPath({{12, 0, 5, 0, 3}}, false);
    log.clear();
    screen.Tick(30);
    EXPECT_EQ(clip->x, 12.0);
    EXPECT_EQ(clip->y, 0.0);
    EXPECT_TRUE(clip->path.empty());
    EXPECT_EQ(clip->vx, 0.0) << "velocity set before the path is lost";
    EXPECT_EQ(clip->vy, 0.0);
    // The movement hooks come before the sprite's Tick, and for a path end the sprite hears of it
    // before the screen does.
    EXPECT_EQ(log, (std::vector<std::string>{"c path end 5", "screen path end 5", "c tick"}));
    log.clear();
    screen.Tick(30);
    EXPECT_EQ(clip->x, 12.0) << "velocity 0 now";
    EXPECT_EQ(log, (std::vector<std::string>{"c tick"}));
}

TEST_F(EngineTest, ASnapOnAWaypointDoesNotCarryTheRestOfTheStep) {
    WatchedClip* clip = Add("c");
    // The first target is 2 away and the step is 10. The other 8 are dropped, so the next tick
    // starts from 2 and ends at 12.
    clip->AppendPath({{2, 0, 1, 0, 10}, {100, 0, 2, 0, 10}}, false);
    log.clear();
    screen.Tick(30);
    EXPECT_EQ(clip->x, 2.0);
    EXPECT_EQ(log, (std::vector<std::string>{"c waypoint 1", "screen waypoint 1", "c tick"}));
    screen.Tick(30);
    EXPECT_DOUBLE_EQ(clip->x, 12.0);
    EXPECT_EQ(clip->depth, 0.0);
}

TEST_F(EngineTest, FinishedSpriteIsRemovedAndTheNextOneStillTicks) {
    WatchedClip* first = Add("a");
    first->lifetime = 30;
    Add("b");
    screen.Tick(30);
    // Here the screen is told before the sprite, the reverse of the path hooks, and the deletion
    // comes last so that both hooks still have a living object. The removal happens in the middle
    // of the pass over the sprites and must not make the screen skip b.
    EXPECT_EQ(log, (std::vector<std::string>{"a tick", "screen finished", "a finished", "a deleted",
                                             "b tick"}));
    ASSERT_EQ(screen.clips.size(), 1u);
    EXPECT_EQ(screen.dirtyRects.size(), 1u) << "its last picture gets painted over";
}

TEST_F(EngineTest, RemovalDeletesOnlyWhatTheScreenHolds) {
    // This one lives on the stack and was never added. If the screen deleted it, its destructor
    // would run a second time at the end of the test.
    WatchedClip outsider(&log, "outsider");
    screen.RemoveClip(&outsider, true);
    EXPECT_TRUE(log.empty());

    WatchedClip* dead = Add("dead");
    WatchedClip* alive = Add("alive");
    dead->lifetime = 0;
    screen.RemoveDeadClips(false);
    // A lifetime of 0 counts as dead, and the removal leaves it at -1.
    EXPECT_EQ(dead->lifetime, -1);
    EXPECT_EQ(screen.clips, std::vector<OClip*>{alive});
    EXPECT_TRUE(log.empty()) << "not deleted";
    // Removed without deletion, so the sprite belongs to the test again.
    delete dead;
}

TEST_F(EngineTest, AddIgnoresNullEmptyAndRepeatedSprites) {
    OClip empty;
    screen.AddClip(nullptr);
    screen.AddClip(&empty);
    EXPECT_TRUE(screen.clips.empty());

    WatchedClip* clip = Add("c");
    // A flag that would show a reset: the repeated add has to leave the sprite's drawing record as
    // it was.
    clip->drawnRecord.wasVisible = true;
    screen.AddClip(clip);
    EXPECT_EQ(screen.clips.size(), 1u) << "a sprite stands in the list once";
    EXPECT_TRUE(clip->drawnRecord.wasVisible);

    auto* button = new OClipButton();
    test_support::AddFrames(*button, 1);
    screen.AddClip(button);
    // The button is already in the sprite list, so this adds it to the control list only, and the
    // repeat adds it to neither.
    screen.AddControl(button);
    screen.AddControl(button);
    EXPECT_EQ(screen.clips.size(), 2u);
    EXPECT_EQ(screen.controls.size(), 1u);
}

TEST_F(EngineTest, AControlLeavesTheControlListWithItsSprite) {
    auto* button = new OClipButton();
    test_support::AddFrames(*button, 1);
    screen.AddControl(button);
    // Shorter than the tick, so the lifetime is overrun rather than hit exactly, and the sprite
    // still has to end.
    button->lifetime = 10;
    screen.Tick(30);
    EXPECT_TRUE(screen.clips.empty());
    EXPECT_TRUE(screen.controls.empty()) << "no dangling control after its sprite ended";

    auto* other = new OClipButton();
    test_support::AddFrames(*other, 1);
    screen.AddControl(other);
    // Taken out but kept alive, so the same button can be added again and leave the third way,
    // through RemoveDeadClips.
    screen.RemoveClip(other, false);
    EXPECT_TRUE(screen.controls.empty());
    screen.AddControl(other);
    other->lifetime = 0;
    screen.RemoveDeadClips(true);
    EXPECT_TRUE(screen.controls.empty());
}

TEST_F(EngineTest, DepthSortPutsDeepSpritesFirstAndKeepsTies) {
    const double depths[] = {1, 5, 1, -2, 5};
    std::vector<OClip*> added;
    for (double depth : depths) {
        WatchedClip* clip = Add("c");
        clip->depth = depth;
        added.push_back(clip);
    }
    screen.SortClipsByDepth();
    EXPECT_EQ(screen.clips,
              (std::vector<OClip*>{added[1], added[4], added[0], added[2], added[3]}));

    // Sorting a sorted list again changes nothing; a sprite whose depth
    // changed since moves to its new place, ties still in their order.
    screen.SortClipsByDepth();
    EXPECT_EQ(screen.clips,
              (std::vector<OClip*>{added[1], added[4], added[0], added[2], added[3]}));
    // Ties follow the order in the list at the time of sorting, not the order of adding. The list
    // now reads 5, 1, 1, 1, 5 in depth, so the last entry moves up behind the first, and added[4]
    // stays ahead of added[0] although it was added later.
    added[3]->depth = 5;
    added[4]->depth = 1;
    screen.SortClipsByDepth();
    EXPECT_EQ(screen.clips,
              (std::vector<OClip*>{added[1], added[3], added[4], added[0], added[2]}));
}

TEST(EngineSign, ThreeWays) {
    // A fraction must count by its sign; cut to a whole number first, -0.5 would become 0.
    EXPECT_EQ(OEngine::Sign(-0.5), -1);
    EXPECT_EQ(OEngine::Sign(0.0), 0);
    EXPECT_EQ(OEngine::Sign(3.0), 1);
}

} // namespace

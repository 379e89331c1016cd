/*
 * Pins down how a sprite selects, times and scripts its frames, and how it is resized, wiped,
 * copied and given waypoints. A clip holds either frames or states, which are clips themselves,
 * and the fixture helpers build both shapes. Tick drives playback: time gathers until the frame
 * delay is reached, then the current frame's action decides whether to step, jump, stop, finish or
 * call a hook. With states, the current state does the stepping while the parent keeps the shown
 * layer, lifetime and stopped flag in line, so several tests read both objects.
 */
#include "framework/image/DibSection.h"
#include "framework/image/OBitmap.h"
#include "framework/screen/OClip.h"
#include "support/SpriteFixtures.h"

#include <gtest/gtest.h>

using test_support::AddFrames;
using test_support::MakeFrameClip;
using test_support::MakeStateClip;
using test_support::SolidImage;

namespace {

// Counts the hooks a frame script calls.
class RecordingClip : public OClip {
public:
    // Both hooks only record, so a test can tell how often a script fired and with which
    // parameters.
    void OnFinished() override { ++finished; }
    void OnFrameCommand(int p1, int p2) override { commands.push_back({p1, p2}); }
    int finished = 0;
    std::vector<std::pair<int, int>> commands;
};

TEST(ClipFrames, OutOfRangeIndicesSelectFrameAndStateZero) {
    auto clip = MakeFrameClip(3);
    clip->SetFrame(2, -1);
    EXPECT_EQ(clip->currentFrame, 2);
    EXPECT_EQ(clip->layers[0], clip->frames[2].get());
    clip->SetFrame(5, -1);
    EXPECT_EQ(clip->currentFrame, 0);
    clip->SetFrame(-2, -1);
    EXPECT_EQ(clip->currentFrame, 0);

    auto states = MakeStateClip({2, 4, 3});
    states->SetFrame(3, 1);
    EXPECT_EQ(states->currentState, 1);
    EXPECT_EQ(states->currentFrame, 3);
    // The parent takes over the count of the state it shows: 4 for state 1, and 2 again once state
    // 9 has fallen back to state 0.
    EXPECT_EQ(states->frameCount, 4) << "the current state's frame count";
    EXPECT_EQ(states->layers[0], states->states[1]->frames[3].get());
    states->SetFrame(1, -1);
    EXPECT_EQ(states->currentState, 1) << "-1 keeps the state";
    EXPECT_EQ(states->currentFrame, 1);
    states->SetFrame(0, 9);
    EXPECT_EQ(states->currentState, 0);
    EXPECT_EQ(states->frameCount, 2);
}

TEST(ClipFrames, FrameActionOutOfRangeGoesToLastFrameOrFirstState) {
    auto clip = MakeFrameClip(3);
    // Frame 7 of three lands on the last frame, 2. SetFrame treats the same mistake differently
    // and goes to frame 0, so the two must not share one range check.
    clip->SetFrameAction(FrameAction::Stop, 4, 5, 7, -1);
    EXPECT_EQ(clip->frames[2]->action, FrameAction::Stop);
    EXPECT_EQ(clip->frames[2]->param1, 4);
    EXPECT_EQ(clip->frames[2]->param2, 5);
    EXPECT_EQ(clip->frames[0]->action, FrameAction::Advance);

    auto states = MakeStateClip({2, 2});
    // State 5 of two falls back to state 0, while frame 0 is valid and is used as given.
    states->SetFrameAction(FrameAction::Notify, 1, 2, 0, 5);
    EXPECT_EQ(states->states[0]->frames[0]->action, FrameAction::Notify);
    states->SetFrameAction(FrameAction::Finish, 0, 0, 1, 1);
    EXPECT_EQ(states->states[1]->frames[1]->action, FrameAction::Finish);
}

TEST(ClipFrames, SizeIsTheLargestImageAndGrowsTheParent) {
    OClip clip;
    OClip* state = clip.AddState();
    state->AddFrame(SolidImage(10, 30, 0));
    state->AddFrame(SolidImage(40, 20, 0));
    // A null image is skipped and adds no frame, so the count stays at 2.
    state->AddFrame(nullptr);
    EXPECT_EQ(state->frameCount, 2);
    // Width and height are maximised separately: 40 comes from the second image and 30 from the
    // first, though no image is 40 x 30.
    EXPECT_EQ(state->width, 40);
    EXPECT_EQ(state->height, 30);
    EXPECT_EQ(clip.width, 40);
    EXPECT_EQ(clip.height, 30);
    EXPECT_EQ(clip.layers[0], state->frames[0].get());
}

TEST(ClipShape, AddingTheOtherKindWipesTheSprite) {
    auto clip = MakeStateClip({2, 2});
    clip->x = 50;
    clip->frameDelay = 40;
    // A clip cannot hold frames and states together. Adding a frame drops the states and also puts
    // position and delay back to their defaults, 0 and 100, so callers have to set those after
    // choosing the shape.
    clip->AddFrame(SolidImage(5, 5, 0));
    EXPECT_TRUE(clip->states.empty());
    EXPECT_EQ(clip->stateCount, 0);
    EXPECT_EQ(clip->frameCount, 1);
    EXPECT_EQ(clip->x, 0.0);
    EXPECT_EQ(clip->frameDelay, 100);
    EXPECT_EQ(clip->width, 5);

    clip->AddState();
    EXPECT_TRUE(clip->frames.empty());
    EXPECT_EQ(clip->stateCount, 1);
    // The single layer slot survives the wipe but is null, since the new state has no frame to
    // show yet.
    ASSERT_EQ(clip->layers.size(), 1u);
    EXPECT_EQ(clip->layers[0], nullptr);
}

TEST(ClipShape, WipingTheImagesOfAStripLetsGoOfTheStrip) {
    auto* strip = new DibSection;
    ASSERT_TRUE(strip->Create(20, 10));
    OClip clip(strip);
    // Both images are cut from the same strip and share its lifetime, which is why wiping them
    // also ends the strip.
    clip.AddFrame(new OBitmap(5, 5, strip));
    clip.AddFrame(new OBitmap(5, 5, strip));

    // The last image frees the strip; new states must not be handed it.
    OClip* state = clip.AddState();
    EXPECT_EQ(clip.strip, nullptr);
    EXPECT_EQ(state->strip, nullptr);
    state->AddFrame(SolidImage(4, 4, 0));
    EXPECT_EQ(clip.width, 4);
}

TEST(ClipTick, FrameStepsOnceTheDelayHasRunOutWithoutCatchingUp) {
    auto clip = MakeFrameClip(3);
    // Three ticks of 30 make 90 ms, still short of the default delay of 100.
    for (int tick = 1; tick <= 3; ++tick) {
        clip->Tick(30);
        EXPECT_EQ(clip->currentFrame, 0) << tick;
    }
    clip->Tick(30);
    EXPECT_EQ(clip->currentFrame, 1) << "120 ms accumulated";
    // The timer restarts at zero rather than keeping the 20 ms left over from 120, so the next
    // step again needs a full delay.
    EXPECT_EQ(clip->frameTime, 0);
    clip->Tick(1000);
    EXPECT_EQ(clip->currentFrame, 2) << "a long tick steps once";
    clip->Tick(100);
    EXPECT_EQ(clip->currentFrame, 0) << "wraps after the last frame";
}

TEST(ClipTick, LifetimeCountsDownToZeroAndStays) {
    // Lifetime 50 less 80 stops at 0 instead of going negative. That matters because -1 means no
    // countdown at all and has to stay -1.
    const struct {
        int lifetime, elapsed, expected;
    } cases[] = {{50, 80, 0}, {50, 30, 20}, {-1, 80, -1}, {0, 80, 0}};
    for (const auto& c : cases) {
        auto clip = MakeFrameClip(1);
        clip->lifetime = c.lifetime;
        clip->Tick(c.elapsed);
        EXPECT_EQ(clip->lifetime, c.expected) << c.lifetime << " after " << c.elapsed;
    }
}

TEST(ClipTick, StateClipPassesTheTickToItsCurrentState) {
    auto clip = MakeStateClip({2, 3});
    clip->SetFrame(0, 1);
    clip->lifetime = 500;
    clip->Tick(100);
    // The parent counts down its own lifetime, 500 - 100, while the frame step happens in the
    // state; the parent's layer must then follow to the state's new frame.
    EXPECT_EQ(clip->lifetime, 400);
    EXPECT_EQ(clip->states[1]->currentFrame, 1);
    EXPECT_EQ(clip->layers[0], clip->states[1]->frames[1].get());
    // State 1 on frame 1 gives the key 1001.
    EXPECT_EQ(clip->FrameKey(), 1001);
    EXPECT_EQ(clip->states[0]->currentFrame, 0) << "other states stand still";
}

// One frame script run on a frame clip of three frames standing on frame 1.
struct FrameScriptCase {
    const char* name;
    int action, param1, param2;
    bool stoppedBefore;
    int frameAfter;
    bool stoppedAfter;
    // -1 is the untouched default; only Finish brings it to 0.
    int lifetimeAfter;
    int finishedCalls;
    std::size_t commandCalls;
};

TEST(ClipFrameScripts, EachActionOnAFrameClip) {
    // Stopping blocks Advance and Jump, but JumpAndStop still moves a stopped clip, and Notify
    // still calls its hook while leaving the frame alone. Jump target 9 is out of range and
    // selects frame 0. An action with an unknown number holds the frame without stopping the clip.
    const FrameScriptCase cases[] = {
        {"advance", FrameAction::Advance, 0, 0, false, 2, false, -1, 0, 0},
        {"advance stopped", FrameAction::Advance, 0, 0, true, 1, true, -1, 0, 0},
        {"stop", FrameAction::Stop, 0, 0, false, 1, true, -1, 0, 0},
        {"finish", FrameAction::Finish, 0, 0, false, 1, false, 0, 1, 0},
        {"jump", FrameAction::Jump, 0, -1, false, 0, false, -1, 0, 0},
        {"jump out of range", FrameAction::Jump, 9, -1, false, 0, false, -1, 0, 0},
        {"jump stopped", FrameAction::Jump, 0, -1, true, 1, true, -1, 0, 0},
        {"jump and stop", FrameAction::JumpAndStop, 2, 0, false, 2, true, -1, 0, 0},
        {"jump and stop when stopped", FrameAction::JumpAndStop, 0, 0, true, 0, true, -1, 0, 0},
        {"notify", FrameAction::Notify, 7, 8, false, 2, false, -1, 0, 1},
        {"notify stopped", FrameAction::Notify, 7, 8, true, 1, true, -1, 0, 1},
        {"unknown", 42, 0, 0, false, 1, false, -1, 0, 0},
    };
    for (const auto& c : cases) {
        auto clip = MakeFrameClip<RecordingClip>(3);
        // Starting in the middle keeps the outcomes apart: a step ends on frame 2, a jump to the
        // start on 0, and standing still on 1.
        clip->SetFrame(1, -1);
        clip->SetFrameAction(c.action, c.param1, c.param2, 1, -1);
        clip->stopped = c.stoppedBefore;
        // One tick of exactly the default delay runs the script once.
        clip->Tick(100);
        EXPECT_EQ(clip->currentFrame, c.frameAfter) << c.name;
        EXPECT_EQ(clip->stopped, c.stoppedAfter) << c.name;
        EXPECT_EQ(clip->lifetime, c.lifetimeAfter) << c.name;
        EXPECT_EQ(clip->finished, c.finishedCalls) << c.name;
        // Has to abort on a mismatch, because the first entry is read next.
        ASSERT_EQ(clip->commands.size(), c.commandCalls) << c.name;
        if (c.commandCalls) {
            EXPECT_EQ(clip->commands[0], std::make_pair(7, 8)) << c.name;
        }
    }
}

TEST(ClipFrameScripts, SingleFrameNotifiesEveryDelayWithoutMoving) {
    auto clip = MakeFrameClip<RecordingClip>(1);
    clip->SetFrameAction(FrameAction::Notify, 3, 4, 0, -1);
    // Eight ticks of 50 ms cover four delays of 100, hence four calls, even though a one-frame
    // clip has nowhere to go.
    for (int i = 0; i < 8; ++i)
        clip->Tick(50);
    EXPECT_EQ(clip->commands.size(), 4u);
    EXPECT_EQ(clip->currentFrame, 0);
}

TEST(ClipFrameScripts, StatesActOnTheirParentUnlessMarkedForThemselves) {
    // A parent of three states of three frames each, showing state 1 frame 1,
    // whose frame 1 carries the script.
    const struct {
        const char* name;
        // For both jumps param1 is the frame and param2 the parent's state: Jump 2, 0 ends on
        // state 0, frame 2. With -1 the parent stays in its current state, and a self marker in
        // param2 makes the state jump within its own frames.
        int action, param1, param2;
        int parentState, stateFrame;
        bool stopped;
    } cases[] = {
        {"jump to another state", FrameAction::Jump, 2, 0, 0, 2, false},
        {"jump on itself", FrameAction::Jump, 2, OClip::kSelfJump, 1, 2, false},
        {"jump and stop on the parent", FrameAction::JumpAndStop, 0, 2, 2, 0, true},
        {"jump and stop, -1 still means the parent", FrameAction::JumpAndStop, 2, -1, 1, 2, true},
        {"jump and stop on itself", FrameAction::JumpAndStop, 0, OClip::kSelfJumpAndStop, 1, 0,
         true},
    };
    for (const auto& c : cases) {
        auto clip = MakeStateClip({3, 3, 3});
        clip->SetFrame(1, 1);
        clip->SetFrameAction(c.action, c.param1, c.param2, 1, 1);
        clip->Tick(100);
        EXPECT_EQ(clip->currentState, c.parentState) << c.name;
        // Read through the parent's current state, since a jump may have changed which state is
        // shown.
        EXPECT_EQ(clip->states[clip->currentState]->currentFrame, c.stateFrame) << c.name;
        EXPECT_EQ(clip->stopped, c.stopped) << c.name << ": shared with the parent";
    }
}

TEST(ClipFrameScripts, FinishAndNotifyInAStateReachTheParent) {
    auto clip = MakeStateClip<RecordingClip>({2});
    clip->SetFrame(0, 0);
    // Frame 0 notifies and then moves on; frame 1 finishes. Two ticks therefore run both scripts
    // in order.
    clip->SetFrameAction(FrameAction::Notify, 5, 6, 0, 0);
    clip->SetFrameAction(FrameAction::Finish, 0, 0, 1, 0);
    clip->lifetime = 1000;
    clip->Tick(100);
    ASSERT_EQ(clip->commands.size(), 1u);
    EXPECT_EQ(clip->commands[0], std::make_pair(5, 6));
    clip->Tick(100);
    // The countdown alone would leave 800 of the 1000 ms, so the zero comes from Finish acting on
    // the parent.
    EXPECT_EQ(clip->lifetime, 0);
    EXPECT_EQ(clip->finished, 1);
}

TEST(ClipFrameScripts, StoppedFlagIsSharedWithTheParentAtEachStep) {
    auto clip = MakeStateClip({3});
    clip->SetFrame(0, 0);
    // The flag is set only on the parent. The state takes it over at its step, so clearing it on
    // the parent is enough to start playback again.
    clip->stopped = true;
    clip->Tick(100);
    EXPECT_EQ(clip->states[0]->currentFrame, 0) << "the state takes the parent's stop";
    clip->stopped = false;
    clip->Tick(100);
    EXPECT_EQ(clip->states[0]->currentFrame, 1);
}

TEST(ClipCopy, SharesPixelsAndResetsEveryRuntimeField) {
    auto source = MakeStateClip({2, 3});
    source->SetDelay(40, -1);
    source->SetFrameAction(FrameAction::Jump, 1, 2, 1, 1);
    source->x = 5;
    source->lifetime = 70;
    source->visible = false;
    source->states[1]->stopped = true;

    // A copy keeps the shape, images and frame scripts. Everything that belongs to a running
    // sprite, such as position, lifetime, visibility, delay and stopped flag, starts from its
    // default, so one template can serve many sprites.
    OClip copy(source.get(), 0);
    ASSERT_EQ(copy.stateCount, 2);
    EXPECT_EQ(copy.frameCount, 2) << "the first state's count";
    EXPECT_EQ(copy.width, source->width);
    EXPECT_EQ(copy.x, 0.0);
    EXPECT_EQ(copy.lifetime, -1);
    EXPECT_TRUE(copy.visible);
    for (int s = 0; s < 2; ++s) {
        const OClip& state = *copy.states[s];
        // Each copied state must point to the new parent, or its scripts would act on the source.
        EXPECT_EQ(state.parent, &copy);
        EXPECT_EQ(state.frameDelay, 100) << "the template's delay is not copied";
        EXPECT_FALSE(state.stopped);
        for (std::size_t f = 0; f < state.frames.size(); ++f) {
            // The frame objects are separate, so scripts can differ between copies, while the
            // pixel memory behind them is the same.
            EXPECT_NE(state.frames[f].get(), source->states[s]->frames[f].get());
            EXPECT_EQ(state.frames[f]->pixels, source->states[s]->frames[f]->pixels)
                << "pixels are shared";
        }
    }
    EXPECT_EQ(copy.states[1]->frames[1]->action, FrameAction::Jump);
    EXPECT_EQ(copy.states[1]->frames[1]->param2, 2);
    EXPECT_EQ(copy.layers[0], copy.states[0]->frames[0].get());

    const auto* sharedPixels = source->states[0]->frames[0]->pixels;
    // The pixels must outlive the sprite that loaded them as long as a copy still uses them.
    source.reset();
    EXPECT_EQ(copy.states[0]->frames[0]->pixels, sharedPixels);
    EXPECT_EQ(copy.states[0]->frames[0]->PixelAt(0, 0), 0x010000) << "still readable";
}

TEST(ClipCopy, SourceWithBothShapesLeavesTheTargetAlone) {
    auto broken = MakeStateClip({1});
    // Pushed straight into the vector, because AddFrame would wipe the states and never yield a
    // clip with both shapes.
    broken->frames.emplace_back(SolidImage(3, 3, 0));
    auto target = MakeFrameClip(2);
    target->x = 9;
    // The source is rejected before the target is reset, so count and position both survive. A
    // null source is refused in the same way.
    target->CopyFrom(broken.get(), 0);
    EXPECT_EQ(target->frameCount, 2);
    EXPECT_EQ(target->x, 9.0);
    target->CopyFrom(nullptr, 0);
    EXPECT_EQ(target->frameCount, 2);
}

TEST(ClipPath, AppendKeepsOrReplacesTheRemainingWaypoints) {
    OClip clip;
    clip.AppendPath({{1, 1, 0, 0, 1}, {2, 2, 0, 0, 1}}, false);
    clip.AppendPath({{3, 3, 0, 0, 1}}, false);
    ASSERT_EQ(clip.path.size(), 3u);
    EXPECT_EQ(clip.path.back().x, 3.0);
    // With true the three waypoints still waiting are dropped, and the new one becomes the front.
    clip.AppendPath({{9, 9, 4, 5, 2}}, true);
    ASSERT_EQ(clip.path.size(), 1u);
    EXPECT_EQ(clip.path.front().tag1, 4);
    EXPECT_EQ(clip.path.front().speed, 2.0);
}

TEST(ClipDelay, StateOutOfRangeSetsEveryState) {
    auto clip = MakeStateClip({1, 1, 1});
    clip->SetDelay(70, 1);
    EXPECT_EQ(clip->states[1]->frameDelay, 70);
    EXPECT_EQ(clip->states[0]->frameDelay, 100);
    // -1 names no state, so the delay goes to all of them and also replaces the 70 set on state 1.
    clip->SetDelay(20, -1);
    for (const auto& state : clip->states)
        EXPECT_EQ(state->frameDelay, 20);
    auto frames = MakeFrameClip(2);
    // A clip without states ignores the state number and takes the delay itself.
    frames->SetDelay(55, 3);
    EXPECT_EQ(frames->frameDelay, 55);
}

TEST(ClipColorKey, MinusOneKeysEachImageOnItsOwnTopLeftPixel) {
    auto clip = MakeStateClip({2});
    // -1 is a request, not a colour. The two images start with different pixels, 0x010000 and
    // 0x010001, so one key shared by the whole clip would fail here.
    clip->SetColorKey(-1);
    EXPECT_EQ(clip->states[0]->frames[0]->colorKey, 0x010000);
    EXPECT_EQ(clip->states[0]->frames[1]->colorKey, 0x010001);
    clip->SetColorKey(0xFF00FF);
    EXPECT_EQ(clip->states[0]->frames[1]->colorKey, 0xFF00FF);
}

} // namespace

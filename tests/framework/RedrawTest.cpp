/*
 * Tests the redraw that repaints only changed rectangles. Tracking compares a sprite with the
 * record of how it was last drawn and merges the areas to repaint into a list, which a tick draws,
 * presents and empties. The first tests check the merging, the tracking and the presents on small
 * examples with known rectangles. The last one applies random changes to two matching screens, one
 * redrawn by rectangles and one in full, and requires equal pixels after each tick.
 */
#include "framework/screen/OEngine.h"
#include "support/ScreenWindow.h"
#include "support/SpriteFixtures.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>

using test_support::MakeFrameClip;
using test_support::MakeStateClip;
using test_support::SolidImage;

// Found by argument-dependent lookup, so in the namespace of Rect; static
// keeps them to this test.
namespace platform {

static bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Lets a failed comparison print the rectangles readably, where gtest would otherwise show their
// raw bytes.
static std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

} // namespace platform

namespace {

TEST(RedrawMerge, OnePassAbsorbsOverlapsAndKeepsTouchingRectangles) {
    // Right and bottom lie just outside the rectangle, so edges that touch do not overlap. In the
    // chain, 8..17 meets 0..10 and grows to 0..17, which then meets 15..25 and ends as 0..25. The
    // merged box goes to the end of the list, as the case with 50..70 shows.
    const struct {
        const char* name;
        std::vector<Rect> before;
        Rect added;
        std::vector<Rect> after;
    } cases[] = {
        {"into an empty list", {}, {0, 0, 10, 10}, {{0, 0, 10, 10}}},
        {"overlap becomes the bounding box", {{10, 0, 30, 20}}, {14, 0, 34, 20}, {{10, 0, 34, 20}}},
        {"touching on the right",
         {{0, 0, 10, 10}},
         {10, 0, 20, 10},
         {{0, 0, 10, 10}, {10, 0, 20, 10}}},
        {"touching below", {{0, 0, 10, 10}}, {0, 10, 10, 20}, {{0, 0, 10, 10}, {0, 10, 10, 20}}},
        {"one corner pixel overlaps", {{0, 0, 10, 10}}, {9, 9, 20, 20}, {{0, 0, 20, 20}}},
        {"a chain in list order",
         {{0, 0, 10, 10}, {15, 0, 25, 10}},
         {8, 0, 17, 10},
         {{0, 0, 25, 10}}},
        {"the grown box meets a later entry",
         {{0, 0, 10, 30}, {0, 20, 5, 25}},
         {6, 0, 9, 5},
         {{0, 0, 10, 30}}},
        {"earlier entries are not looked at again",
         {{0, 0, 10, 10}, {12, 0, 20, 10}},
         {15, 0, 25, 10},
         {{0, 0, 10, 10}, {12, 0, 25, 10}}},
        {"others keep their order",
         {{0, 0, 5, 5}, {50, 50, 60, 60}, {100, 0, 110, 5}},
         {55, 55, 70, 70},
         {{0, 0, 5, 5}, {100, 0, 110, 5}, {50, 50, 70, 70}}},
        {"an empty rectangle is dropped", {{0, 0, 5, 5}}, {30, 30, 30, 39}, {{0, 0, 5, 5}}},
        {"an inverted rectangle is dropped", {}, {9, 9, 3, 3}, {}},
    };
    for (const auto& c : cases) {
        // MergeRect changes the list in place, so it works on a copy of the constant case.
        std::vector<Rect> list = c.before;
        OEngine::MergeRect(list, c.added);
        EXPECT_EQ(list, c.after) << c.name;
    }
}

class RedrawTest : public ::testing::Test {
protected:
    test_support::ScreenWindow window;
    OEngine screen{window.get(), 0, 0, 100, 60};

    void SetUp() override {
        screen.drawMode = DrawMode::Dirty;
        // No holder is needed here: showing the screen without one still creates the back buffer
        // that the tests read.
        screen.ShowModal(nullptr);
    }

    OClip* Add(std::unique_ptr<OClip> clip) {
        // The screen takes a raw pointer, so the unique_ptr has to let go first; otherwise it
        // would delete the sprite at the end of this method while the screen still lists it.
        OClip* raw = clip.release();
        screen.AddClip(raw);
        return raw;
    }

    // Tracks every sprite as the dirty redraw does, and hands back the list.
    std::vector<Rect> Track() {
        for (OClip* clip : screen.clips)
            screen.TrackClip(clip, screen.dirtyRects);
        // Copied before clearing, so that each call returns just the changes since the one before.
        std::vector<Rect> out = screen.dirtyRects;
        screen.dirtyRects.clear();
        return out;
    }
};

TEST_F(RedrawTest, TrackingSeesMovesFramesAndVisibilityButNothingElse) {
    OClip* clip = Add(MakeFrameClip(2, 20, 20));
    clip->x = 10;
    EXPECT_EQ(Track(), (std::vector<Rect>{{10, 0, 30, 20}})) << "new: only its new rectangle";
    EXPECT_TRUE(Track().empty()) << "unchanged";

    clip->depth = 9;
    // The drawn position is in whole pixels, and 10.7 still falls on 10.
    clip->x = 10.7;
    EXPECT_TRUE(Track().empty()) << "depth and sub-pixel moves are not changes";

    clip->x = 14;
    // One box covers both the place to be painted over, 10..30, and the new one, 14..34.
    EXPECT_EQ(Track(), (std::vector<Rect>{{10, 0, 34, 20}}));

    clip->SetFrame(1, -1);
    EXPECT_EQ(Track(), (std::vector<Rect>{{14, 0, 34, 20}}));

    clip->visible = false;
    // The sprite is no longer drawn, but the area it filled still has to be repainted with what
    // lies below.
    EXPECT_EQ(Track(), (std::vector<Rect>{{14, 0, 34, 20}}));
    clip->x = 40;
    EXPECT_EQ(Track(), (std::vector<Rect>{{40, 0, 60, 20}})) << "no old rectangle while hidden";
    clip->visible = true;
    EXPECT_EQ(Track(), (std::vector<Rect>{{40, 0, 60, 20}}));
}

TEST_F(RedrawTest, StateChangeIsSeenThroughTheFrameKey) {
    OClip* clip = Add(MakeStateClip({2, 2}));
    // Moving from frame 1 of state 0 to frame 0 of state 1 leaves place and size alone, so the
    // change has to show in the key. State 1 with frame 0 gives 1000.
    clip->SetFrame(1, 0);
    Track();
    clip->SetFrame(0, 1);
    EXPECT_EQ(clip->FrameKey(), 1000);
    EXPECT_EQ(Track().size(), 1u);
}

TEST_F(RedrawTest, FullRedrawRecordsPositionsSoAnUnchangedSpriteStaysClean) {
    auto sprite = std::make_unique<OClip>();
    sprite->AddFrame(SolidImage(40, 20, 0x00FF00, 3, 4));
    OClip* clip = Add(std::move(sprite));
    clip->x = 5;
    Track();
    screen.DrawAll(0);
    // The record holds the place of the image, not of the sprite: x is 5 plus the image's offset
    // 3, y is 0 plus 4.
    EXPECT_EQ(clip->drawnRecord.lastX, 8);
    EXPECT_EQ(clip->drawnRecord.lastY, 4);
    EXPECT_EQ(clip->drawnRecord.lastWidth, 40);
    EXPECT_EQ(clip->drawnRecord.lastHeight, 20);
    // DrawAll must record exactly the values that tracking compares, or each full redraw would be
    // followed by needless repainting.
    EXPECT_TRUE(Track().empty());
}

TEST_F(RedrawTest, RemovedSpriteIsPaintedOverAtTheNextRedraw) {
    screen.backgroundColor = 0x000080;
    OClip* clip = Add(MakeFrameClip(1, 10, 10));
    clip->x = 20;
    screen.DrawAll(0);
    screen.Tick(30);
    // The sprite covers columns 20 to 29, so 25 lies inside it. Without this check the test would
    // pass even if the sprite had not been drawn at all.
    ASSERT_NE(screen.backBuffer->PixelAt(25, 5), 0x000080);
    window.TakePresents();
    screen.RemoveClip(clip, true);
    screen.Tick(30);
    // The sprite is gone from the list by now, so its old area must have been noted when it was
    // removed.
    EXPECT_EQ(screen.backBuffer->PixelAt(25, 5), 0x000080);
    EXPECT_EQ(window.TakePresents(), (std::vector<test_support::Presented>{{20, 0, 10, 10}}));
}

TEST_F(RedrawTest, DirtyRedrawPresentsOnlyTheRectanglesAndEmptiesTheList) {
    screen.SetRect(30, 40, 100, 60);
    OClip* still = Add(MakeFrameClip(1, 10, 10));
    OClip* moving = Add(MakeFrameClip(1, 10, 10));
    still->x = 70;
    screen.Tick(30);
    window.TakePresents();
    moving->x = 2;
    screen.Tick(30);
    // The box joins 0..10 and 2..12 into a width of 12, and the screen's corner at 30, 40 is added
    // for the window. The still sprite at 70 adds nothing.
    EXPECT_EQ(window.TakePresents(), (std::vector<test_support::Presented>{{30, 40, 12, 10}}));
    EXPECT_TRUE(screen.dirtyRects.empty());

    screen.present = false;
    moving->x = 50;
    screen.Tick(30);
    EXPECT_TRUE(window.TakePresents().empty());
    EXPECT_EQ(screen.backBuffer->PixelAt(55, 5), 0x102030) << "the buffer is still drawn";
}

TEST_F(RedrawTest, SkippedDrawIsConsumedOnce) {
    OClip* clip = Add(MakeFrameClip(1));
    // The flag holds back one tick and is cleared by it, so the move before the second tick is
    // presented.
    screen.skipNextDraw = true;
    screen.Tick(30);
    EXPECT_TRUE(window.TakePresents().empty());
    EXPECT_FALSE(screen.skipNextDraw);
    clip->x = 1;
    screen.Tick(30);
    EXPECT_FALSE(window.TakePresents().empty());
}

// The dirty-rectangle redraw must leave exactly the picture a full redraw
// makes. Two twin screens get the same random changes each tick, one in
// each mode, and their back buffers are compared after every tick.
class RedrawOracle {
public:
    // The area is small for thirty sprites of up to 30 x 30 pixels, so they overlap often and a
    // repaint has to restore several layers.
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    explicit RedrawOracle(unsigned seed) : random(seed) {
        dirty.drawMode = DrawMode::Dirty;
        full.drawMode = DrawMode::Full;
        for (OEngine* screen : {&dirty, &full}) {
            screen->backgroundColor = 0x203040;
            screen->ShowModal(nullptr);
        }
        MakeTemplates();
        for (int i = 0; i < 30; ++i)
            AddTwin();
        // The sprites were added after the screens were shown, so both buffers are drawn in full
        // once to start from the same picture.
        dirty.DrawAll(0);
        full.DrawAll(0);
    }

    void Step() {
        const int changes = Pick(0, 6);
        for (int i = 0; i < changes; ++i)
            ChangeOne();
        // Both screens advance by the same time after the same changes, which leaves the drawing
        // mode as the one difference between them.
        dirty.Tick(30);
        full.Tick(30);
    }

    bool BuffersMatch(std::string* where) const {
        for (int row = 0; row < kHeight; ++row) {
            // Whole rows are compared first, 160 * 3 = 480 bytes each. Single pixels are looked at
            // just in a row that differs, to name the first wrong one; the text is written only
            // then.
            if (std::memcmp(dirty.backBuffer->Row(row), full.backBuffer->Row(row), kWidth * 3) == 0)
                continue;
            for (int column = 0; column < kWidth; ++column) {
                const int a = dirty.backBuffer->PixelAt(column, row);
                const int b = full.backBuffer->PixelAt(column, row);
                if (a != b) {
                    *where = "pixel (" + std::to_string(column) + "," + std::to_string(row) +
                             ") dirty " + std::to_string(a) + " full " + std::to_string(b);
                    return false;
                }
            }
        }
        return true;
    }

private:
    // Both ends are included, so Pick(0, 7) has eight possible results. The low end must not be
    // above the high one.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    double Position(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    }

    OBitmap* RandomImage() {
        OBitmap* image =
            SolidImage(Pick(1, 30), Pick(1, 30), Pick(0, 0xFFFFFF), Pick(-6, 6), Pick(-6, 6));
        // A stripe in another colour, keyed out in some images, so that
        // transparent pixels show what lies below.
        const int stripe = Pick(0, 0xFFFFFF);
        // Paints the even rows, which leaves the image's first colour showing in the odd ones.
        for (int row = 0; row < image->Height(); row += 2) {
            std::uint8_t* p = image->Row(row);
            for (int column = 0; column < image->Width(); ++column, p += 3) {
                p[0] = static_cast<std::uint8_t>(stripe);
                p[1] = static_cast<std::uint8_t>(stripe >> 8);
                p[2] = static_cast<std::uint8_t>(stripe >> 16);
            }
        }
        // About one image in three gets the colour key and, drawn separately, one in four an alpha
        // level, so some images have both.
        if (Pick(0, 2) == 0)
            image->colorKey = stripe;
        if (Pick(0, 3) == 0)
            image->alphaLevel = Pick(1, 200);
        return image;
    }

    void MakeTemplates() {
        for (int t = 0; t < 8; ++t) {
            auto clip = std::make_unique<OClip>();
            // Even templates hold their frames directly and odd ones hold them in states, so both
            // kinds of sprite are covered. The loops count down because the random count must be
            // drawn once, at the start.
            if (t % 2 == 0) {
                for (int f = Pick(1, 3); f > 0; --f)
                    clip->AddFrame(RandomImage());
            } else {
                for (int s = Pick(1, 3); s > 0; --s) {
                    OClip* state = clip->AddState();
                    for (int f = Pick(1, 3); f > 0; --f)
                        state->AddFrame(RandomImage());
                }
            }
            templates.push_back(std::move(clip));
        }
    }

    // The same change on both twins: a helper that takes the twin sprite.
    template <class Change>
    void OnBoth(std::size_t index, Change change) {
        // The twins are matched by their index alone. Sprites must therefore be added to and
        // removed from both screens in the same order, or a change would reach two unrelated
        // sprites.
        change(*dirty.clips[index]);
        change(*full.clips[index]);
    }

    void AddTwin() {
        const OClip* source = templates[Pick(0, static_cast<int>(templates.size()) - 1)].get();
        // The random values are drawn before the loop, so both copies get the same ones. A start
        // at -30 can place a sprite partly or wholly outside the left edge.
        const double x = Position(-30, kWidth + 10);
        const double y = Position(-30, kHeight + 10);
        const int delay = Pick(20, 200);
        for (OEngine* screen : {&dirty, &full}) {
            auto* clip = new OClip(source, 0);
            clip->x = x;
            clip->y = y;
            clip->SetDelay(delay, -1);
            clip->SetFrame(0, 0);
            screen->AddClip(clip);
        }
    }

    void ChangeOne() {
        // With no sprites left, the index below would be picked from 0 to -1, which is not a valid
        // range.
        if (dirty.clips.empty()) {
            AddTwin();
            return;
        }
        const std::size_t index = Pick(0, static_cast<int>(dirty.clips.size()) - 1);
        switch (Pick(0, 7)) {
        case 0: {
            // Drawn outside the lambda, which runs once for each twin; drawing inside it would
            // give the two different positions.
            const double x = Position(-40, kWidth + 10);
            const double y = Position(-40, kHeight + 10);
            OnBoth(index, [&](OClip& c) {
                c.x = x;
                c.y = y;
            });
            break;
        }
        case 1: {
            const PointSpeed target{Position(-20, kWidth), Position(-20, kHeight), 0, 0,
                                    Position(0.5, 9)};
            OnBoth(index, [&](OClip& c) { c.AppendPath({target}, false); });
            break;
        }
        case 2: {
            const double vx = Position(-3, 3);
            const double vy = Position(-3, 3);
            OnBoth(index, [&](OClip& c) {
                c.vx = vx;
                c.vy = vy;
            });
            break;
        }
        case 3:
            OnBoth(index, [](OClip& c) { c.visible = !c.visible; });
            break;
        case 4: {
            // A clip or state has at most three frames, numbered 0 to 2, so frame 3 lies past the
            // end, as can the state. The twins must end up the same for such values too.
            const int frame = Pick(0, 3);
            const int state = Pick(-1, 3);
            OnBoth(index, [&](OClip& c) { c.SetFrame(frame, state); });
            break;
        }
        case 5:
            // Each screen removes its own copy. The later entries move up alike in both lists, so
            // the indexes still match.
            dirty.RemoveClip(dirty.clips[index], true);
            full.RemoveClip(full.clips[index], true);
            break;
        case 6:
            AddTwin();
            break;
        default: {
            const int lifetime = Pick(1, 90);
            OnBoth(index, [&](OClip& c) { c.lifetime = lifetime; });
            break;
        }
        }
    }

    std::mt19937 random;
    test_support::ScreenWindow window;
    OEngine dirty{window.get(), 0, 0, kWidth, kHeight};
    OEngine full{window.get(), 0, 0, kWidth, kHeight};
    std::vector<std::unique_ptr<OClip>> templates;
};

TEST(RedrawOracleTest, DirtyRectanglesLeaveThePictureOfAFullRedraw) {
    // The seeds are fixed, so the seed and tick named in a failure lead back to the same run of
    // changes.
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        RedrawOracle oracle(seed);
        for (int tick = 0; tick < 400; ++tick) {
            oracle.Step();
            std::string where;
            // Checked after each tick, because a wrong pixel may be painted over by a later change
            // and would then go unseen at the end.
            ASSERT_TRUE(oracle.BuffersMatch(&where))
                << "seed " << seed << ", tick " << tick << ": " << where;
        }
    }
}

} // namespace

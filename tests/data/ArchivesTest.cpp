/*
 * Loads the built clip archives from the game folder and checks them against what the screens
 * need: numbers of states and frames, frame actions, sizes, and pixels that must or must not have
 * the key colour. The tests share no state. Each one goes through LoadClip, and those that measure
 * or count then use Largest or CountActions, which both walk a clip through Lists. The limits come
 * partly from tables of numbers here and partly from the layout constants, so moving a part on the
 * screen can fail a test although no picture changed.
 */
#include "data/DataFiles.h"
#include "framework/image/OBitmap.h"
#include "framework/screen/OClip.h"
#include "game/GameScreenLayout.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace datatest;

namespace {

constexpr int kMagenta = 0xFF00FF;

// A failed load is recorded but does not stop the caller, which still gets a clip and never null.
// Tests that index into a clip therefore assert its counts first.
std::unique_ptr<OClip> LoadClip(const std::string& path) {
    auto clip = std::make_unique<OClip>();
    EXPECT_TRUE(clip->Load((GameDir() / path).string().c_str())) << path;
    return clip;
}

// The frame lists of a clip: its own for a frame clip, one per state.
std::vector<const std::vector<std::unique_ptr<OBitmap>>*> Lists(const OClip& clip) {
    // The pointers borrow the clip's own vectors, so the result is good only while the clip lives
    // and its states stay in place.
    std::vector<const std::vector<std::unique_ptr<OBitmap>>*> lists;
    if (clip.states.empty())
        lists.push_back(&clip.frames);
    // Once a clip has states, its own frame list is left out, even if it holds frames.
    for (const auto& state : clip.states)
        lists.push_back(&state->frames);
    return lists;
}

struct Size {
    int width = 0;
    int height = 0;
};

// The largest frame, which is what the controls hit-test and the layouts
// leave room for.
Size Largest(const OClip& clip) {
    // Width and height are maximised separately: frames of 30x10 and 20x40 give 30x40, a size that
    // no frame has. A clip without frames gives 0x0, which passes any upper limit.
    Size s;
    for (auto* list : Lists(clip)) {
        for (const auto& frame : *list) {
            s.width = std::max(s.width, frame->Width());
            s.height = std::max(s.height, frame->Height());
        }
    }
    return s;
}

// Counts over all states together. A result equal to the number of frames proves that no frame has
// another action, which is how the piece and picture tests use it.
int CountActions(const OClip& clip, int action) {
    int n = 0;
    for (auto* list : Lists(clip)) {
        for (const auto& frame : *list)
            n += frame->action == action;
    }
    return n;
}

TEST(Archives, PiecesAreFrameClipsThatSpinWithTheirShadow) {
    const auto shadow = LoadClip("clp/set02/002.clp");
    ASSERT_TRUE(shadow->states.empty());
    // The shadow's frame count is the yardstick for all forty pieces below, so a change to the
    // length of the spin must be made in every one of these clips.
    const int frames = static_cast<int>(shadow->frames.size());
    // Frame 4 is the fifth, counting from 0, hence at least five.
    EXPECT_GE(frames, 5) << "an appearing piece starts at frame 4";
    EXPECT_EQ(CountActions(*shadow, 0), frames) << "every frame advances";
    for (int n = 0; n < 40; ++n) {
        char path[32];
        // The number is padded to three digits: 7 gives clp/set01/007.clp.
        std::snprintf(path, sizeof path, "clp/set01/%03d.clp", n);
        SCOPED_TRACE(path);
        const auto piece = LoadClip(path);
        EXPECT_TRUE(piece->states.empty()) << "the options strip and the help take a first frame";
        EXPECT_EQ(static_cast<int>(piece->frames.size()), frames)
            << "a picture change keeps the shadow's frame";
        EXPECT_EQ(CountActions(*piece, 0), frames);
        const Size s = Largest(*piece);
        // A preview of 44 pixels leaves a gap of 16 before the next one.
        EXPECT_LE(s.width, 44) << "the options previews stand 60 pixels apart";
        EXPECT_LE(s.height, 44);
    }
    EXPECT_FALSE(std::filesystem::exists(GameDir() / "clp/set01/040.clp"))
        << "the board holds pictures 000 to 039 only";
}

struct DigitCase {
    const char* path;
    int widest; // the layouts' room for one digit
};

TEST(Archives, DigitsRollAndSettleOnTheirDigit) {
    for (const DigitCase& c : {DigitCase{"clp/num.clp", 24}, DigitCase{"clp/set02/003.clp", 25}}) {
        SCOPED_TRACE(c.path);
        const auto digits = LoadClip(c.path);
        ASSERT_EQ(digits->states.size(), 10u);
        // -1 means that no frame has been measured yet. The first frame of the first state sets
        // the width, and every later frame of all ten states must match it.
        int width = -1;
        for (const auto& state : digits->states) {
            // Rolling and settling take at least one frame each.
            ASSERT_GE(state->frames.size(), 2u);
            for (std::size_t f = 0; f < state->frames.size(); ++f) {
                // With 5 frames, f = 4 is the last and must have action 1, while frames 0 to 3
                // must have action 0.
                const bool last = f + 1 == state->frames.size();
                EXPECT_EQ(state->frames[f]->action, last ? 1 : 0) << "only the settled digit stops";
                if (width < 0)
                    width = state->frames[f]->Width();
                EXPECT_EQ(state->frames[f]->Width(), width) << "digits are spaced by one width";
                // The score display overlaps its digits: the surround is a
                // hole wherever the picture is drawn.
                EXPECT_EQ(state->frames[f]->colorKey, kMagenta);
                // Setting the colour key alone opens no hole; a pixel must also have that colour.
                // The corner is the sample for the surround.
                EXPECT_EQ(state->frames[f]->PixelAt(0, 0), kMagenta);
            }
        }
        EXPECT_LE(width, c.widest);
    }
}

// One row for each button clip with its number of states and the room it has. Number 19 is left
// out of the table because it is the scroll track, a clip without states that has its own test.
struct ControlCase {
    // Goes into the path without padding: 7 gives clp/but7.clp.
    int number;
    int states;
    int maxWidth;
    int maxHeight;
    bool shaped; // hit-tested against the colour key
};

// Sizes come from the fixed positions of the side panel, the dialogs and the
// options (see the layouts of the screens).
const ControlCase kControls[] = {
    {0, 3, 107, 35, true},  {1, 3, 120, 41, true},  {2, 3, 124, 74, true},  {3, 3, 25, 30, false},
    {4, 3, 31, 30, false},  {5, 3, 300, 60, false}, {6, 3, 120, 37, true},  {7, 6, 30, 32, false},
    {8, 3, 24, 30, false},  {9, 3, 24, 30, false},  {10, 3, 64, 64, false}, {11, 3, 64, 64, false},
    {12, 3, 120, 40, true}, {13, 3, 120, 40, true}, {14, 3, 120, 40, true}, {15, 3, 24, 120, false},
    {16, 3, 35, 30, false}, {17, 3, 29, 30, false}, {18, 3, 120, 40, true}, {20, 3, 140, 46, true},
    {21, 3, 116, 38, true}, {22, 3, 120, 40, true}, {23, 3, 25, 30, false}, {24, 6, 50, 35, false},
    {25, 6, 30, 32, false},
};

TEST(Archives, ButtonsHaveTheirStatesAndFitTheirPlaces) {
    for (const ControlCase& c : kControls) {
        const std::string path = "clp/but" + std::to_string(c.number) + ".clp";
        SCOPED_TRACE(path);
        const auto button = LoadClip(path);
        EXPECT_EQ(static_cast<int>(button->states.size()), c.states);
        const Size s = Largest(*button);
        EXPECT_LE(s.width, c.maxWidth);
        EXPECT_LE(s.height, c.maxHeight);
        for (const auto& state : button->states) {
            ASSERT_FALSE(state->frames.empty());
            const OBitmap& face = *state->frames[0];
            // The first frame of every state must be as large as the largest frame of the whole
            // clip. If one of three states were 28 wide and the others 30, s.width would be 30 and
            // the narrow state would fail.
            EXPECT_EQ(face.Width(), s.width) << "the hit box is the largest state";
            EXPECT_EQ(face.Height(), s.height);
            if (c.shaped) {
                EXPECT_EQ(face.colorKey, kMagenta);
                EXPECT_EQ(face.PixelAt(0, 0), kMagenta) << "the corner is a hole";
                // The centre must be solid, or a hit test against the colour key would miss in the
                // middle of the button. A face of 107x35 is sampled at (53, 17).
                EXPECT_NE(face.PixelAt(face.Width() / 2, face.Height() / 2), kMagenta);
            }
        }
    }
    const auto hint = LoadClip("clp/set02/001.clp");
    EXPECT_EQ(hint->states.size(), 3u);
    EXPECT_LE(Largest(*hint).height, 34) << "the bottom link starts at y 554";
}

TEST(Archives, TheScrollTrackIsOneFrameTheHelpCanStretch) {
    const auto track = LoadClip("clp/but19.clp");
    EXPECT_TRUE(track->states.empty());
    ASSERT_EQ(track->frames.size(), 1u);
    const OBitmap& bar = *track->frames[0];
    EXPECT_LE(bar.Width(), 24);
    // Every pixel is read, since a single white one would leave a hole. ASSERT ends the test at
    // the first, where EXPECT would report each of them.
    for (int y = 0; y < bar.Height(); ++y) {
        for (int x = 0; x < bar.Width(); ++x)
            ASSERT_NE(bar.PixelAt(x, y), 0xFFFFFF) << "white turns transparent once stretched";
    }
}

struct PictureCase {
    int number;
    int frames;
    // Only a true value leads to a check; for the other pictures the frame actions are not looked
    // at.
    bool stops; // shown with a chosen frame, which must hold
    int maxWidth;
    int maxHeight;
};

TEST(Archives, PicturesHoldTheirChosenFrame) {
    const PictureCase cases[] = {{0, 1, false, 300, 40},
                                 {1, 2, true, 347, 50},
                                 {2, 1, false, 180, 50},
                                 {3, 1, false, 400, 50},
                                 {4, 3, true, 125, 35}};
    for (const PictureCase& c : cases) {
        const std::string path = "clp/bg" + std::to_string(c.number) + ".clp";
        SCOPED_TRACE(path);
        const auto picture = LoadClip(path);
        EXPECT_TRUE(picture->states.empty());
        EXPECT_EQ(static_cast<int>(picture->frames.size()), c.frames);
        if (c.stops) {
            // Action 1 is the one that the settled digit stops on. All frames need it, because any
            // of them may be the chosen one.
            EXPECT_EQ(CountActions(*picture, 1), c.frames);
        }
        const Size s = Largest(*picture);
        EXPECT_LE(s.width, c.maxWidth);
        EXPECT_LE(s.height, c.maxHeight);
    }
    // These pictures have no limits here; the expectation inside LoadClip is the whole check.
    for (int n = 5; n <= 14; ++n)
        LoadClip("clp/bg" + std::to_string(n) + ".clp");
}

// The temporary clip lives until the end of the full expression, so Largest has finished and its
// result is a plain copy before the clip is freed. ButtonSize relies on the same rule.
Size PanelSize(int number) {
    return Largest(*LoadClip("clp/jp" + std::to_string(number) + ".clp"));
}

Size ButtonSize(int number) {
    return Largest(*LoadClip("clp/but" + std::to_string(number) + ".clp"));
}

// A dialog is its panel plus 5 pixels; the dialogs place their parts from
// fixed positions, and the panels must leave room for them.
// Every part of the game screen stands inside the screen where the layout puts it.
TEST(Archives, TheGameScreenPartsFitWhereTheLayoutPutsThem) {
    // Returns the size so that callers can add tighter checks of their own. The test for a width
    // above 0 matters because a clip without frames measures 0x0 and would pass both upper limits.
    auto fits = [](const std::string& path, int x, int y) {
        SCOPED_TRACE(path);
        const Size s = Largest(*LoadClip(path));
        EXPECT_GT(s.width, 0);
        EXPECT_LE(x + s.width, 800);
        EXPECT_LE(y + s.height, 600);
        return s;
    };
    // The positions come from the same table as the clip numbers, so a button added to the layout
    // is tested without a change here.
    for (const layout::PanelButton& b : layout::kPanelButtons)
        fits("clp/but" + std::to_string(b.buttonClip) + ".clp", b.x, b.y);
    fits("clp/bg" + std::to_string(layout::kIndicatorPictureClip) + ".clp", layout::kIndicatorX,
         layout::kIndicatorY);
    const std::string selector = "clp/but" + std::to_string(layout::kSelectorButtonClip) + ".clp";
    for (int y : layout::kSelectorY)
        EXPECT_LE(fits(selector, layout::kSelectorX, y).width, layout::kPlayAreaX);
    const Size digit = Largest(*LoadClip("clp/num.clp"));
    // Each digit takes its width plus the gap, and the gap after the last digit is counted too.
    EXPECT_LE(layout::kScoreX + layout::kScoreDigits * (digit.width + layout::kScoreDigitGap), 800);
    // Besides fitting the screen, both pause pictures must end before the right edge of the play
    // area.
    for (const layout::PausePicture& p : {layout::kPauseLeft, layout::kPauseRight})
        EXPECT_LE(p.x + fits("clp/bg" + std::to_string(p.pictureClip) + ".clp", p.x, p.y).width,
                  layout::kPlayAreaX + layout::kPlayAreaWidth);
}

TEST(Archives, PanelsFitTheDialogsBuiltOnThem) {
    // Panel 9 is the full-screen background and must match the screen exactly, while panels 0 to 8
    // only have to fit the play area.
    const Size background = PanelSize(9);
    EXPECT_EQ(background.width, 800);
    EXPECT_EQ(background.height, 600);
    for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8}) {
        const Size s = PanelSize(n);
        EXPECT_LE(s.width + 5, layout::kPlayAreaWidth) << n;
        EXPECT_LE(s.height + 5, layout::kPlayAreaHeight) << n;
    }
    // Help: the text box at y 50 holds the stretched track between the
    // arrows; OK stands 30 above the bottom.
    const int helpHeight = PanelSize(0).height + 5;
    // With the heights at the limits of kControls, the box ends at 50 + 30 + 337 + 30 = 447. OK
    // takes 40 more and its margin 30, so the dialog would need 517 and the panel 512.
    const int box = 50 + ButtonSize(8).height + 337 + ButtonSize(9).height;
    EXPECT_LE(box, helpHeight - ButtonSize(22).height - 30);
    // Options: autosave at y 415 above OK and Cancel.
    EXPECT_LE(415 + ButtonSize(7).height, PanelSize(1).height + 5 - ButtonSize(12).height - 15);
    // Top 10: the rows end at y 343, above the three buttons.
    EXPECT_LE(343, PanelSize(2).height + 5 - ButtonSize(22).height - 15);
    // Game over: six digits from x 85 with gaps of 10 stand centred.
    const int digit = Largest(*LoadClip("clp/num.clp")).width;
    // An equality, because the digits are centred only if both margins are 85. Digits 24 wide give
    // 170 + 144 + 50 = 364, so the panel would have to be 359 wide.
    EXPECT_EQ(PanelSize(6).width + 5, 2 * 85 + 6 * digit + 5 * 10);
    // Yes and no stand side by side at 30 from each edge.
    for (int n : {4, 5, 7})
        EXPECT_LE(30 + ButtonSize(12).width + 10 + ButtonSize(13).width + 30,
                  PanelSize(n).width + 5)
            << n;
}

TEST(Archives, TheIntroIsAFramePictureWithoutItsKeyColour) {
    const auto intro = LoadClip("clp/i1.clp");
    EXPECT_TRUE(intro->states.empty());
    ASSERT_FALSE(intro->frames.empty());
    // Only the first frame is measured and searched.
    const OBitmap& picture = *intro->frames[0];
    EXPECT_EQ(picture.Width(), 400);
    EXPECT_EQ(picture.Height(), 400);
    // A pixel of the keyed colour would become a hole in the picture, so all 160000 are compared
    // and the first hit ends the test.
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 400; ++x)
            ASSERT_NE(picture.PixelAt(x, y), 0x004129) << "the game keys this colour out";
    }
}

// Nothing is measured here; the test passes if LoadClip reports no failure.
TEST(Archives, SpareArchivesLoad) {
    for (const char* path :
         {"clp/set02/004.clp", "clp/set02/005.clp", "clp/jp3.clp", "clp/jp8.clp"})
        LoadClip(path);
}

} // namespace

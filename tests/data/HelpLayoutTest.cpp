// The help document laid out as the help screen lays it out, in the real
// fonts: every picture it names loads, and no centred line has to wrap.
#include "data/DataFiles.h"
#include "framework/image/OBitmap.h"
#include "framework/image/TextStyle.h"
#include "framework/richtext/AScrollText.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/FreeTypeFonts.h"
#include "store/EncryptedTextFile.h"

#include <gtest/gtest.h>

using namespace datatest;
namespace fs = std::filesystem;

namespace {

// The help dialog is its 480-pixel panel plus 5; its text box is 48 pixels
// narrower, and the view leaves room for the 18-pixel scroll bar and
// margins of 5 on either side.
constexpr int kViewWidth = 485 - 48 - 18 - 5 - 5;

class HelpLayout : public ::testing::Test {
protected:
    void SetUp() override {
        platform::installFonts(platform::makeFreeTypeFonts());
        // Picture files are named relative to the game's folder.
        previous_ = fs::current_path();
        fs::current_path(GameDir());
    }
    void TearDown() override {
        fs::current_path(previous_);
        platform::HeadlessPlatform::install();
    }

    platform::HeadlessPlatform platform_ = platform::HeadlessPlatform::install();
    fs::path previous_;
};

TEST_F(HelpLayout, PicturesLoadAndCentredLinesFitTheView) {
    std::string text;
    ASSERT_TRUE(LoadEncryptedFile("help.dat", text, "BKorvTul", 8));
    TextStyle style{0x00FF00, 0x001400, 0, 1, 14, "Times new roman"};
    AScrollText view(&style, 0, 0, kViewWidth, 339, "", 1, true, 0);
    view.SetText(text, 1, false);

    ASSERT_GE(view.pictures.size(), 5u);
    for (const auto& [name, picture] : view.pictures) {
        const bool stand_in =
            picture->Width() == 10 && picture->Height() == 10 && picture->PixelAt(0, 0) == 0xFF0000;
        EXPECT_FALSE(stand_in) << name << " did not load";
        EXPECT_LT(picture->Width(), kViewWidth) << name;
    }
    OBitmap scratch(1, 1, nullptr);
    g_textStyle = style;
    int blank = 0;
    int height = 0;
    scratch.GetTextExtent(" ", &blank, &height);
    ASSERT_GT(blank, 0);
    int centred = 0;
    for (const AScrollString& line : view.lines) {
        for (const AScrollWord& word : line.words)
            EXPECT_NE(word.text, "NO_SUCH_PICTURE");
        if (line.align == TextAlign::Center) {
            EXPECT_LE(line.width - blank, kViewWidth) << "a centred line wraps past the view";
            ++centred;
        }
    }
    EXPECT_GE(centred, 5);
    EXPECT_GE(view.lines.size(), 40u) << "a real document";
}

} // namespace

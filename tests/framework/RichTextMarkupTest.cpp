// Markup to words and tags: what each tag does to the words after it, with a
// view wide enough that every paragraph is one line.
#include "RichTextFixture.h"
#include "framework/richtext/MarkupText.h"
#include "framework/writers/JpegWriter.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace richtext;

namespace {

struct PrepareCase {
    const char* text;
    const char* prepared;
};

// A '<' gets a blank before it and a '>' a blank after it, so tags can later be split off at
// blanks: "a<b>c" becomes "a <b> c". Inside an open tag neither a second '<' nor a tab gets one,
// hence " <<b> " and " <\tx". A tab made from <tab> gets a blank only after it and so stays
// attached to the word before it.
TEST(RichTextMarkup, PrePassPutsBlanksAroundTagsAndTurnsBreaksIntoParagraphEnds) {
    const PrepareCase cases[] = {
        {"plain", "plain"},
        {"a<b>c", "a <b> c"},
        {"<<b>", " <<b> "},
        {"<\tx", " <\tx"},
        {"a\tb", "a\t b"},
        {"A<BR>B", "A \nB"},
        {"A<br><br>B", "A \n \nB"},
        {"A<tab>B", "A\t B"},
        {"word<tab>", "word\t "},
        {"a>b", "a> b"},
        {"<>", " <> "},
        {"<", " <"},
        {"x<", "x <"},
    };
    for (const PrepareCase& c : cases) {
        EXPECT_EQ(PrepareMarkup(c.text), c.prepared) << c.text;
    }
}

// A blank at the very start yields one empty word, while runs of blanks further on are skipped as
// a whole. As the pre-pass puts a blank before a tag, a paragraph that opens with a tag begins
// with this empty word, which is the leading "[]" in the view tests below. A tab does not end a
// word.
TEST(RichTextMarkup, ParagraphWordsEndAtBlanksAndAHandedBackWordIsReadAgain) {
    MarkupParagraph paragraph(" <b>  Bold\tx  y");
    EXPECT_EQ(paragraph.Next(), "");
    EXPECT_EQ(paragraph.Next(), "<b>");
    EXPECT_EQ(paragraph.Next(), "Bold\tx");
    paragraph.HandBack();
    EXPECT_EQ(paragraph.Next(), "Bold\tx");
    EXPECT_FALSE(paragraph.Empty());
    EXPECT_EQ(paragraph.Next(), "y");
    EXPECT_TRUE(paragraph.Empty());
    EXPECT_EQ(LowerCase("<ADD_Clip_Name>"), "<add_clip_name>");
}

// Holds one DescribeWord-joined string per laid-out line. An empty list means the text made no
// line at all, which is not the same as one line holding an empty word, "[]".
struct MarkupCase {
    const char* text;
    std::vector<std::string> lines;
};

class RichTextMarkupView : public RichTextTest {
protected:
    // Passing false as the last argument makes SetText replace the earlier lines, so cases in a
    // table do not add up. Mode 1 is justified.
    std::vector<std::string> Lines(const std::string& text, int mode = 1) {
        view->SetText(text, mode, false);
        return DescribeLines(*view, base);
    }

    // Must stay declared before the view, whose initialiser reads it.
    TextStyle base = PlainStyle(10);
    std::unique_ptr<AScrollText> view = MakeView(base, 5000);
};

// Styles are flags, not nested counts: one </b> ends two <b>, and </font_size> goes back to the
// base size 10, not to the 20 set before the 30. Sizes are held within 1 to 96, but 0 and
// non-numbers leave the size alone. "A<br><br>B" has a blank between its two paragraph ends and so
// gains an empty middle line, which "A\n\nB" does not. Unknown tags remain as visible words.
TEST_F(RichTextMarkupView, TagsChangeTheStyleOfTheWordsAfterThem) {
    const MarkupCase cases[] = {
        {"", {}},
        {" ", {}},
        {"Hello world", {"[Hello] [world]"}},
        {"<b>Bold</b> plain", {"[] [Bold]b [plain]"}},
        {"<B>x</B>y", {"[] [x]b [y]"}},
        {"<b><b>x</b>y", {"[] [x]b [y]"}},
        {"<i>a</i><u>b</u>c", {"[] [a]i [b]u [c]"}},
        {"<b><i><u>a<normal>b", {"[] [a]biu [b]"}},
        {"<sh>a</sh>b", {"[] [a]~ [b]"}},
        {"<inverse>a<inverse>b", {"[] [a]! [b]"}},
        {"<FONT_SIZE_24>x", {"[] [x]@24"}},
        {"<font_size_0>x <font_size_abc>y", {"[] [x] [y]"}},
        {"<font_size_20>a<font_size_30>b</font_size>c", {"[] [a]@20 [b]@30 [c]"}},
        {"<font_size_99999>a<font_size_-7>b", {"[] [a]@96 [b]@1"}},
        {"<font_size_12", {"[]"}},
        {"<foo> <b <", {"[] [<foo>] [<b] [<]"}},
        {"A<br>B", {"[A]", "[B]"}},
        {"A<br><br>B", {"[A]", "[]", "[B]"}},
        {"A\n\nB", {"[A]", "[B]"}},
        {"A <tab>B", {"[A] [\t] [B]"}},
        {"A<tab>B", {"[A\t] [B]"}},
        {"word<tab>", {"[word\t]"}},
    };
    for (const MarkupCase& c : cases) {
        EXPECT_EQ(Lines(c.text), c.lines) << c.text;
    }
}

// The mode passed in is only the starting value. The last tag read before the line ends decides,
// even when it follows the words, as in "x<justify>", or another tag, as in "<center><left>x".
TEST_F(RichTextMarkupView, AlignmentTagsSetTheModeOfTheLineTheyAreReadIn) {
    struct AlignCase {
        const char* text;
        int mode;
        TextAlign align;
    };
    const AlignCase cases[] = {
        {"x", 0, TextAlign::Left},
        {"x<justify>", 0, TextAlign::Justify},
        {"<center>x", 1, TextAlign::Center},
        {"<LEFT_CLIP>x", 1, TextAlign::LeftClip},
        {"<right>x", 1, TextAlign::Right},
        {"<right_clip>x", 1, TextAlign::RightClip},
        {"<center><left>x", 1, TextAlign::Left},
    };
    for (const AlignCase& c : cases) {
        view->SetText(c.text, c.mode, false);
        ASSERT_EQ(view->lines.size(), 1u) << c.text;
        EXPECT_EQ(view->lines[0].align, c.align) << c.text;
    }
    // A mode tag lasts for the rest of the call, not into the next one.
    view->SetText("<right>a<br>b", 1, false);
    ASSERT_EQ(view->lines.size(), 2u);
    EXPECT_EQ(view->lines[1].align, TextAlign::Right);
    // This call appends, so back() is its own line and shows the mode passed in rather than the
    // earlier <right>.
    view->SetText("c", 1, true);
    EXPECT_EQ(view->lines.back().align, TextAlign::Justify);
}

TEST_F(RichTextMarkupView, TheCallRestoresTheCurrentStyleButShadowStateCarriesOver) {
    // Set beforehand to show that a call without a shadow tag still ends with the shadow off.
    view->shadowOn = true;
    view->SetText("<inverse>a", 1, false);
    EXPECT_EQ(view->currentStyle.textColor, base.textColor);
    EXPECT_EQ(view->currentStyle.backColor, base.backColor);
    EXPECT_FALSE(view->shadowOn);

    view->SetText("<b>bold to the end", 1, false);
    EXPECT_EQ(view->currentStyle.flags, 0);
    // The unclosed <b> is undone in currentStyle but stays in shadowStyle, so the next call's word
    // is regular while its shadow is bold.
    EXPECT_EQ(view->shadowStyle.flags & 1, 1);
    view->SetText("<sh>next", 1, true);
    EXPECT_TRUE(view->lines.back().words.back().shadowStyle.flags & 1);
    EXPECT_FALSE(view->lines.back().words.back().style.flags & 1);
}

// Tag keywords match in lower or upper case, but picture names are case-sensitive: <PIC_DOWN_Logo>
// finds "Logo" and <pic_center_logo> does not. A failed reference leaves an ordinary text word,
// without the "pic" mark. The mixed-case Add_jpeg is not taken as a tag and shows as text, while a
// definition with no underscore between name and file disappears without a word.
TEST_F(RichTextMarkupView, PictureDefinitionsAndReferences) {
    OBitmap logo(30, 20, nullptr);
    view->AddPicture("Logo", &logo);
    const MarkupCase cases[] = {
        {"<pic_up_Logo>", {"[] [Logo]pic"}},
        {"a <PIC_DOWN_Logo> b", {"[a] [Logo]pic [b]"}},
        {"<pic_center_logo>", {"[] [NO_SUCH_PICTURE]"}},
        {"<pic_up_other>", {"[] [NO_SUCH_PICTURE]"}},
        {"<Add_jpeg_a_pic.jpg>", {"[] [<Add_jpeg_a_pic.jpg>]"}},
        {"<add_jpeg_nounderscore> x", {"[] [x]"}},
    };
    for (const MarkupCase& c : cases) {
        EXPECT_EQ(Lines(c.text, 3), c.lines) << c.text;
    }
}

TEST_F(RichTextMarkupView, EachReferenceKindSetsWhereThePictureSits) {
    OBitmap logo(30, 20, nullptr);
    view->AddPicture("p", &logo);
    const std::pair<const char*, PicturePlace> cases[] = {
        {"<pic_up_p>", PicturePlace::Up},
        {"<pic_down_p>", PicturePlace::Down},
        {"<pic_center_p>", PicturePlace::Center},
        {"x", PicturePlace::Center},
    };
    for (const auto& [text, place] : cases) {
        view->SetText(text, 3, false);
        EXPECT_EQ(view->lines.back().picturePlace, place) << text;
    }
}

// A definition whose file cannot be loaded still defines its name, so a later reference finds a
// picture instead of producing NO_SUCH_PICTURE. The view owns the square it makes for this.
TEST_F(RichTextMarkupView, APictureThatCannotBeReadIsATenPixelRedSquare) {
    const char* definitions[] = {
        "<add_jpeg_logo_missing.jpg>",
        "<ADD_CLIP_logo_missing.clp>",
        "<add_clip_logo_/etc/passwd>",
        "<add_jpeg_logo_../../logo.jpg>",
        "<add_jpeg_logo_>",
    };
    for (const char* definition : definitions) {
        // Needed in each round because a defined name keeps its first picture; otherwise every
        // later definition would be judged by the first one's square.
        view->ClearPictures();
        view->SetText(std::string(definition) + " <pic_up_logo>", 3, false);
        ASSERT_EQ(view->pictures.count("logo"), 1u) << definition;
        const OBitmap* picture = view->pictures["logo"];
        EXPECT_EQ(picture->Width(), 10) << definition;
        EXPECT_EQ(picture->Height(), 10) << definition;
        EXPECT_EQ(picture->PixelAt(5, 5), 0xFF0000) << definition;
        ASSERT_EQ(view->ownedPictures.size(), 1u) << definition;
        EXPECT_EQ(DescribeLines(*view, base), std::vector<std::string>{"[] [logo]pic"});
    }
}

TEST_F(RichTextMarkupView, PicturesLoadOnlyFromBelowTheWorkingFolder) {
    // The width of 12 tells a loaded picture from the 10-pixel square that stands in for a refused
    // one.
    OBitmap art(12, 8, nullptr);
    art.fillColor = 0x2040C0;
    art.Fill(nullptr);
    const std::vector<std::uint8_t> jpeg = WriteJpeg(art, 95);
    ASSERT_FALSE(jpeg.empty());
    std::filesystem::create_directories("richtext-pics");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the view reads it.
    std::ofstream("richtext-pics/art.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()),
               static_cast<std::streamsize>(jpeg.size()));
    const std::string absolute = std::filesystem::absolute("richtext-pics/art.jpg").string();

    struct PathCase {
        std::string file;
        int width;
    };
    // The second path leads back to the same file below the working folder and is still refused,
    // so a ".." step counts against a path wherever it ends up. The absolute path names that same
    // file too.
    const PathCase cases[] = {
        {"richtext-pics/art.jpg", 12},
        {"richtext-pics/../richtext-pics/art.jpg", 10},
        {"../work/richtext-pics/art.jpg", 10},
        {absolute, 10},
    };
    for (const PathCase& c : cases) {
        view->ClearPictures();
        view->SetText("<add_jpeg_art_" + c.file + ">", 1, false);
        ASSERT_EQ(view->pictures.count("art"), 1u) << c.file;
        EXPECT_EQ(view->pictures["art"]->Width(), c.width) << c.file;
    }
}

TEST_F(RichTextMarkupView, ANameAlreadyDefinedKeepsItsFirstPicture) {
    OBitmap first(30, 20, nullptr);
    view->AddPicture("x", &first);
    view->SetText("<add_jpeg_x_missing.jpg>", 1, false);
    EXPECT_EQ(view->pictures["x"], &first);
    // Pictures handed in through AddPicture stay the caller's and are not listed here, and the
    // ignored second definition leaves nothing behind either.
    EXPECT_TRUE(view->ownedPictures.empty());

    // Definitions outlive the call that made them until ClearPictures.
    view->SetText("<add_clip_y_missing.clp><add_clip_y_other.clp>", 1, false);
    view->SetText("<pic_up_y>", 1, false);
    // Both definitions name y, so only the first one created a picture.
    EXPECT_EQ(view->ownedPictures.size(), 1u);
    EXPECT_TRUE(view->lines.back().words.back().isPicture);
    view->ClearPictures();
    EXPECT_TRUE(view->pictures.empty());
    EXPECT_TRUE(view->ownedPictures.empty());
}

// With plainText set, text is split only at its own blanks: tags get none added around them, <br>
// starts no new line, and there is no leading empty word. Definitions are not carried out either,
// so text shown this way cannot load files.
TEST_F(RichTextMarkupView, PlainTextShowsPlayersTextAsWritten) {
    view->plainText = true;
    EXPECT_EQ(Lines("<b>Bob</b> <br>x<font_size_99999>"),
              (std::vector<std::string>{"[<b>Bob</b>] [<br>x<font_size_99999>]"}));
    EXPECT_EQ(Lines("<add_clip_a_/dev/stdin> <pic_up_a>"),
              (std::vector<std::string>{"[<add_clip_a_/dev/stdin>] [<pic_up_a>]"}));
    EXPECT_TRUE(view->pictures.empty());
}

TEST_F(RichTextMarkupView, WordsAreMeasuredInTheirOwnStyleAndATabIsFiveBlanks) {
    view->SetText("ab <b>ab</b> <tab>x", 3, false);
    ASSERT_EQ(view->lines.size(), 1u);
    const std::vector<AScrollWord>& words = view->lines[0].words;
    ASSERT_EQ(words.size(), 4u);
    TextStyle bold = base;
    bold.flags = 1;
    EXPECT_EQ(words[0].width, Measure(base, "ab").width);
    EXPECT_EQ(words[1].width, Measure(bold, "ab").width);
    // Without this difference the two checks above could not show that each word is measured in
    // its own style.
    EXPECT_NE(words[0].width, words[1].width);
    // The blank written before <tab> makes the tab a word of its own; without it the tab would
    // belong to the word in front.
    EXPECT_EQ(words[2].text, "\t");
    EXPECT_EQ(words[2].width, 5 * Measure(base, " ").width);
    EXPECT_EQ(words[3].width, Measure(base, "x").width);
}

} // namespace

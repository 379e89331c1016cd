// The top-ten dialog over the running game: the rows of the current mode,
// the buttons a real score brings, clearing a mode into the player-data file,
// and the score link handed to the platform's link opener.

#include "ClosingSpy.h"
#include "framework/controls/OClipButton.h"
#include "framework/richtext/AScrollText.h"
#include "framework/screen/ScreenHolder.h"
#include "game/AClearTop10Wnd.h"
#include "game/ATop10Wnd.h"
#include "game/BattleField.h"
#include "game/GameGlobals.h"
#include "game/GameLinks.h"
#include "game/ModeScores.h"
#include "game/OMainWindow.h"
#include "game/ShowDialogs.h"
#include "game/SpriteSets.h"
#include "platform/Keys.h"
#include "store/TScoresTable.h"
#include "support/AppHarness.h"
#include "support/FileSizeLimit.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using gametest::AppHarness;
using gametest::ClosingSpy;
namespace vk = platform::vk;

// The mode of these tests: honeycomb at expert, code 101, mode number 5.
constexpr int kKind = 1;
constexpr int kLevel = 1;
// Must agree with kKind and kLevel: the fixture puts those two into the game, while the tests file
// their records under this string. Records under "0", "100" and "102" belong to other modes.
const std::string kCode = "101";

// The words of a row's first line, joined by blanks.
std::string RowText(const AScrollText& row) {
    // front() on an empty vector is undefined, so a row without lines reads as an empty string and
    // fails the comparison instead.
    if (row.lines.empty())
        return "";
    std::string text;
    for (const AScrollWord& word : row.lines.front().words)
        text += (text.empty() ? "" : " ") + word.text;
    return text;
}

// The result is the style of the first word alone. The -1 for a row without words keeps a blank
// row from passing as plain text, whose flags are 0.
int RowFlags(const AScrollText& row) {
    return row.lines.empty() || row.lines.front().words.empty()
               ? -1
               : row.lines.front().words.front().style.flags;
}

// Each test gets its own fixture, and so its own running game. A test adds records to the game's
// table first and then calls Show, because the dialog fills its rows from that table when it is
// shown.
class Top10Dialog : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test reaches for a game
        // that did not start.
        ASSERT_TRUE(app.StartGame());
        app.Tick();
        // Set after the start, so these values replace whatever mode the game came up with. The
        // table is emptied for the same reason: a test then counts just the records it adds and
        // the fillers.
        game().gameKind = kKind;
        game().level = kLevel;
        game().scores.Clear();
    }

    BattleField& game() { return app.game(); }
    ATop10Wnd& dialog() { return *g_top10Wnd; }

    // Builds one line of the table's text form, with tabs between date, name, code and score, such
    // as 1-2-126, Ada, 101, 1520. A tab inside a name would shift the fields after it.
    void Add(const std::string& name, const std::string& code, int score) {
        game().scores.AddFromLine("1-2-126\t" + name + '\t' + code + '\t' + std::to_string(score));
    }

    // The assertion leaves this helper, not the test that called it: after a failed showing the
    // test still runs on.
    void Show() {
        ShowTop10Wnd();
        ASSERT_EQ(app.current(), g_top10Wnd);
    }

    // The limit of 1000 is far above what a test adds, so the size is the full count and not a cut
    // list.
    int CountOf(const TScoresTable& table, const std::string& code) {
        return static_cast<int>(BestOfMode(table, code, 1000).size());
    }

    // The score table of the player-data file on disk.
    TScoresTable TableOnDisk() {
        // Reads the file afresh instead of asking the game, so it shows what was really written.
        // The check is an EXPECT because a fatal assertion cannot be used in a function that
        // returns a value.
        OConfig data;
        EXPECT_TRUE(gametest::ReadPlayerData(data));
        TScoresTable table;
        table.LoadFromText(data.GetString("Game.Scores.Table", ""));
        return table;
    }

    // The x that leaves equal space on both sides of OK between Submit on the left and Clear on
    // the right. With Submit ending at 70, Clear starting at 230 and OK 40 wide, it is 70 + (230 -
    // 70 - 40) / 2 = 130, which leaves 60 on each side.
    double CentredOkX() {
        const OClipButton& submit = *dialog().submitButton;
        const double gap = submit.x + submit.width;
        return gap + (dialog().clearButton->x - gap - dialog().okButton->width) / 2;
    }

    AppHarness app;
};

TEST_F(Top10Dialog, AModeWithoutScoresListsTenNobodiesAndOnlyOk) {
    Add("Elsewhere", "0", 800);
    Show();
    for (int row = 0; row < ATop10Wnd::kRows; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(RowText(*dialog().nameRows[row]), "NOBODY");
        EXPECT_EQ(RowText(*dialog().scoreRows[row]), "0");
        EXPECT_EQ(dialog().nameRows[row]->y, 65 + 28 * row);
    }
    EXPECT_FALSE(dialog().clearButton->visible);
    EXPECT_FALSE(dialog().submitButton->visible);
    const OClipButton& ok = *dialog().okButton;
    // With the other two buttons hidden, OK is centred on the whole dialog and not in the gap
    // between them.
    EXPECT_EQ(ok.x, (dialog().width - ok.width) / 2);
    EXPECT_EQ(ok.y, dialog().height - ok.height - 15);
    // Showing the dialog writes its fillers into the game's own table, eleven of them for an empty
    // mode. The other mode keeps its single record and gets no fillers.
    EXPECT_EQ(CountOf(game().scores, kCode), 11);
    EXPECT_EQ(CountOf(game().scores, "0"), 1);
}

TEST_F(Top10Dialog, AHiddenButtonCannotBeClicked) {
    Show();
    // With no real score both buttons are hidden. A click that got through would show as a link in
    // the shell or as another current window.
    app.ClickOn(dialog(), *dialog().submitButton);
    app.ClickOn(dialog(), *dialog().clearButton);
    EXPECT_EQ(app.current(), g_top10Wnd);
    EXPECT_TRUE(app.shell().links().empty());
}

TEST_F(Top10Dialog, ShowingAgainAddsNoMoreFillers) {
    Add("Ada", kCode, 300);
    for (int showing = 0; showing < 4; ++showing) {
        Show();
        // Real records count towards the eleven: here Ada and ten fillers, where an empty mode has
        // eleven fillers. Later showings must find the mode full and leave it so.
        EXPECT_EQ(CountOf(game().scores, kCode), 11);
        app.Key(vk::Escape);
    }
}

TEST_F(Top10Dialog, ARealScoreIsListedFirstInBoldAndBringsClearAndSubmit) {
    Add("Ada", kCode, 1520);
    // Higher than Ada's score, so it would take the first row if the modes were mixed.
    Add("Other mode", "100", 99999);
    Show();
    EXPECT_EQ(RowText(*dialog().nameRows[0]), "Ada");
    EXPECT_EQ(RowText(*dialog().scoreRows[0]), "1520");
    EXPECT_EQ(dialog().scoreRows[0]->lines.front().align, TextAlign::Right);
    EXPECT_EQ(RowFlags(*dialog().nameRows[0]), TextBold);
    EXPECT_EQ(RowFlags(*dialog().scoreRows[0]), TextBold);
    for (int row = 1; row < ATop10Wnd::kRows; ++row) {
        EXPECT_EQ(RowText(*dialog().nameRows[row]), "NOBODY");
        EXPECT_EQ(RowFlags(*dialog().nameRows[row]), 0);
    }
    EXPECT_TRUE(dialog().clearButton->visible);
    EXPECT_TRUE(dialog().submitButton->visible);
    EXPECT_DOUBLE_EQ(dialog().okButton->x, CentredOkX());
    EXPECT_LT(dialog().submitButton->x, dialog().okButton->x);
    EXPECT_LT(dialog().okButton->x, dialog().clearButton->x);
}

TEST_F(Top10Dialog, TenRowsOfTheModeBestFirst) {
    // Added worst first, from P0 with 100 to P11 with 1200, so the order of adding cannot pass for
    // the right one. Row 0 must show P11 with 1200 and row 3 P8 with 900.
    for (int i = 0; i < 12; ++i)
        Add("P" + std::to_string(i), kCode, 100 * (i + 1));
    Show();
    for (int row = 0; row < ATop10Wnd::kRows; ++row) {
        EXPECT_EQ(RowText(*dialog().nameRows[row]), "P" + std::to_string(11 - row));
        EXPECT_EQ(RowText(*dialog().scoreRows[row]), std::to_string(100 * (12 - row)));
    }
}

TEST_F(Top10Dialog, NamesAreShownAsTypedNeverAsMarkup) {
    const std::vector<std::string> names = {"<b>x", "<add_jpeg_a_/dev/stdin>", "<font_size_99999>x",
                                            "a<br>b", "<pic_up_a>"};
    // Falling scores, 900, 899 and so on, keep the rows in the order of the list, so a row's
    // number is also the index of its name.
    int score = 900;
    for (const std::string& name : names)
        Add(name, kCode, score--);
    Show();
    for (std::size_t row = 0; row < names.size(); ++row) {
        SCOPED_TRACE(names[row]);
        const AScrollText& shown = *dialog().nameRows[row];
        EXPECT_EQ(RowText(shown), names[row]);
        ASSERT_FALSE(shown.lines.front().words.empty());
        const TextStyle& style = shown.lines.front().words.front().style;
        // Had a tag been obeyed, its trace would be here: another size, a bold flag below the
        // first row, or a picture.
        EXPECT_EQ(style.sizePt, 14);
        EXPECT_EQ(style.flags, row == 0 ? TextBold : 0);
        EXPECT_TRUE(shown.pictures.empty());
    }
}

TEST_F(Top10Dialog, ALongNameIsCutAtTheRowsEdgeNotWrapped) {
    Add("Wide Wide Wide Wide Wide W", kCode, 10);
    Show();
    const AScrollText& row = *dialog().nameRows[0];
    EXPECT_EQ(RowText(row), "Wide Wide Wide Wide Wide W");
    // RowText reads the first line alone, so the full name above shows that nothing wrapped to a
    // second one. The text stays whole in the row, wider than the row's 182 pixels, and is clipped
    // at the edge.
    EXPECT_EQ(row.lines.front().align, TextAlign::LeftClip);
    EXPECT_GT(row.lines.front().width, row.width);
    EXPECT_EQ(row.width, 182);
}

// The right and bottom edges of the glyphs (text colour) and of their
// shadows (black) on a row's canvas.
struct InkEdges {
    // An edge stays at -1 when no pixel of its colour is found, which is why the test checks for
    // at least 0 before it compares edges.
    int glyphRight = -1, glyphBottom = -1, shadowRight = -1, shadowBottom = -1;
};

// Scans the whole canvas and keeps the largest x and y for each of the two colours. Pixels of
// other values, such as the background, are passed over, so a blended shade counts as neither
// glyph nor shadow.
InkEdges EdgesOf(const OBitmap& canvas) {
    InkEdges edges;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const int pixel = canvas.PixelAt(x, y);
            if (pixel == 0x00FF00) {
                edges.glyphRight = std::max(edges.glyphRight, x);
                edges.glyphBottom = std::max(edges.glyphBottom, y);
            } else if (pixel == 0) {
                edges.shadowRight = std::max(edges.shadowRight, x);
                edges.shadowBottom = std::max(edges.shadowBottom, y);
            }
        }
    }
    return edges;
}

TEST_F(Top10Dialog, EveryRowCastsAShadowTwoPixelsRightAndDown) {
    Add("Ada", kCode, 1520);
    Show();
    const InkEdges name = EdgesOf(*dialog().nameRows[0]->canvas);
    ASSERT_GE(name.glyphRight, 0);
    EXPECT_EQ(name.shadowRight, name.glyphRight + 2);
    EXPECT_EQ(name.shadowBottom, name.glyphBottom + 2);
    // The score rows are shorter than their font, so only the right edge of
    // the shadow stays on the canvas.
    const InkEdges score = EdgesOf(*dialog().scoreRows[3]->canvas);
    // Ada is the one real score, so row 3 holds a filler's plain 0: the shadow is checked on text
    // that is not bold as well.
    ASSERT_GE(score.glyphRight, 0);
    EXPECT_EQ(score.shadowRight, score.glyphRight + 2);
    for (const AScrollText* row : {dialog().nameRows[0].get(), dialog().scoreRows[3].get()})
        EXPECT_EQ(row->canvas->colorKey, 0x001E00) << "only the glyphs and shadows show";
}

TEST_F(Top10Dialog, OkAndEnterCloseWithZeroEscWithOne) {
    for (const gametest::OkEnterOrEsc& c : gametest::kOkEnterOrEsc) {
        SCOPED_TRACE(c.name);
        ClosingSpy spy(&app.window());
        // Shown before the dialog, so the dialog opens on top of it and the spy records which
        // window closed and with what result.
        spy.ShowModal(&g_screenHolder);
        Show();
        if (c.click)
            app.ClickOn(dialog(), *dialog().okButton);
        else
            app.Key(c.key);
        ASSERT_EQ(spy.closes.size(), 1u);
        EXPECT_EQ(spy.closes[0], std::make_pair<OEngine*>(g_top10Wnd, c.result));
        // Takes the spy off the screen before it goes out of scope, and the next case starts from
        // the game again.
        spy.Close(0);
    }
}

TEST_F(Top10Dialog, ClearAsksAndNoChangesNothing) {
    Add("Ada", kCode, 1520);
    Add("Bob", "0", 700);
    // Writes the file once beforehand, so there are contents to compare with after the answer No.
    game().SaveOptions();
    const std::string fileBefore = app.dir().Read("lumavale.dat");
    Show();
    // Counted after Show, because the showing itself adds fillers to the table.
    const std::multimap<int, TScoresTableRec>::size_type before = game().scores.records.size();
    app.ClickOn(dialog(), *dialog().clearButton);
    ASSERT_EQ(app.current(), g_clearTop10Wnd);
    app.ClickOn(*g_clearTop10Wnd, *g_clearTop10Wnd->noButton);
    EXPECT_EQ(app.current(), g_top10Wnd);
    EXPECT_EQ(game().scores.records.size(), before);
    EXPECT_EQ(RowText(*dialog().nameRows[0]), "Ada");
    EXPECT_TRUE(dialog().clearButton->visible);
    EXPECT_EQ(app.dir().Read("lumavale.dat"), fileBefore);
}

TEST_F(Top10Dialog, ClearAnsweredYesEmptiesOnlyThisModeAndWritesTheFileAtOnce) {
    // Two records of the same name and mode, so clearing has to remove more than the best one.
    Add("Ada", kCode, 1520);
    Add("Ada", kCode, 800);
    Add("Bob", "0", 700);
    Add("Cy", "102", 650);
    Show();
    app.ClickOn(dialog(), *dialog().clearButton);
    ASSERT_EQ(app.current(), g_clearTop10Wnd);
    app.ClickOn(*g_clearTop10Wnd, *g_clearTop10Wnd->yesButton);
    ASSERT_EQ(app.current(), g_top10Wnd);

    for (int row = 0; row < ATop10Wnd::kRows; ++row) {
        EXPECT_EQ(RowText(*dialog().nameRows[row]), "NOBODY");
        EXPECT_EQ(RowText(*dialog().scoreRows[row]), "0");
    }
    EXPECT_FALSE(dialog().clearButton->visible);
    EXPECT_FALSE(dialog().submitButton->visible);
    EXPECT_EQ(dialog().okButton->x, (dialog().width - dialog().okButton->width) / 2);

    // The test saves nothing itself, so what is on disk comes from the answer Yes. The loop then
    // holds the table in memory and the one in the file to the same checks.
    const TScoresTable onDisk = TableOnDisk();
    for (const TScoresTable* table : {static_cast<const TScoresTable*>(&game().scores), &onDisk}) {
        const std::vector<RankedRecord> mode = BestOfMode(*table, kCode, 100);
        ASSERT_FALSE(mode.empty());
        EXPECT_EQ(mode.front().score, 0);
        // This date marks a filler: the records the tests add carry 1-2-126.
        EXPECT_EQ(mode.front().record->date, "USD");
        EXPECT_EQ(mode.front().record->name, "NOBODY");
        EXPECT_EQ(BestOfMode(*table, "0", 1).front().record->name, "Bob");
        EXPECT_EQ(BestOfMode(*table, "102", 1).front().record->name, "Cy");
    }
    // The fillers share one name and one mode, so the file's limit applies to them, and it holds
    // fewer than the eleven that showing an empty mode puts in memory.
    EXPECT_EQ(CountOf(onDisk, kCode), 10) << "the file keeps ten records per name and mode";
}

TEST_F(Top10Dialog, AFailedWriteAfterClearingIsReportedAndTheOldFileKept) {
    Add("Ada", kCode, 1520);
    game().SaveOptions();
    const std::string fileBefore = app.dir().Read("lumavale.dat");
    Show();
    testing::internal::CaptureStderr();
    app.ClickOn(dialog(), *dialog().clearButton);
    {
        // Half the old file's size is too little for the new one, so the write fails part of the
        // way. The inner block lifts the limit before the results are read.
        const test_support::FileSizeLimit fullDisk(fileBefore.size() / 2);
        app.ClickOn(*g_clearTop10Wnd, *g_clearTop10Wnd->yesButton);
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("could not save"), std::string::npos) << errors;
    EXPECT_EQ(app.dir().Read("lumavale.dat"), fileBefore);
    // The failed write does not bring the scores back: the dialog shows the mode as cleared while
    // the file still holds Ada.
    EXPECT_EQ(RowText(*dialog().nameRows[0]), "NOBODY");
}

TEST_F(Top10Dialog, SubmitOpensTheLinkOfTheModesBestScoreAndCloses) {
    Add("Player", kCode, 1520);
    Add("Second", kCode, 900);
    Add("Higher elsewhere", "0", 5000);
    ClosingSpy spy(&app.window());
    spy.ShowModal(&g_screenHolder);
    Show();
    app.ClickOn(dialog(), *dialog().submitButton);

    ASSERT_EQ(app.shell().links().size(), 1u);
    const std::string& link = app.shell().links().front();
    const std::string base = g_submitLinkBase;
    // Fatal, because substr below throws when the link is shorter than the base.
    ASSERT_EQ(link.compare(0, base.size(), base), 0) << link;
    EXPECT_EQ(link.substr(base.size()),
              ATop10Wnd::EncodeSubmission(std::string("1520\t5\tPlayer") + g_submitTail));
    // The expected text above comes from the dialog's own encoder, so this fixed length is a check
    // that does not depend on it.
    EXPECT_EQ(link.size(), base.size() + 69);
    ASSERT_EQ(spy.closes.size(), 1u);
    EXPECT_EQ(spy.closes[0], std::make_pair<OEngine*>(g_top10Wnd, 0));
    spy.Close(0);
}

TEST_F(Top10Dialog, SubmitClosesWithZeroEvenWhenNothingWasSent) {
    struct Case {
        const char* name;
        bool linkOpens;
        bool modeEmptied;
    };
    const Case cases[] = {{"the link opener fails", false, false},
                          {"the mode holds no record", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game().scores.Clear();
        Add("Player", kCode, 1520);
        app.shell().setOpenLinkResult(c.linkOpens);
        ClosingSpy spy(&app.window());
        spy.ShowModal(&g_screenHolder);
        Show();
        // Emptied after the showing, since showing would fill the mode again and the dialog needs
        // a real score at first. This takes the fillers away too, so no record is left to send.
        if (c.modeEmptied)
            game().scores.RemoveCode(kCode);
        const std::size_t linksBefore = app.shell().links().size();
        dialog().SubmitScores();
        // Links pile up over the cases, hence the difference. A failed opening still counts as one
        // link, because the shell was asked to open it; an emptied mode asks for none.
        EXPECT_EQ(app.shell().links().size(), linksBefore + (c.modeEmptied ? 0 : 1));
        ASSERT_EQ(spy.closes.size(), 1u);
        EXPECT_EQ(spy.closes[0], std::make_pair<OEngine*>(g_top10Wnd, 0));
        spy.Close(0);
    }
}

TEST_F(Top10Dialog, ShowingItClearsTheGameOverFlag) {
    game().gameOver = true;
    Show();
    EXPECT_FALSE(game().gameOver);
}

} // namespace

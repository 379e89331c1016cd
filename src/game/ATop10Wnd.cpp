/*
 * Fills a dialog with the ranked scores of the game screen's current mode and handles its clear
 * and submit buttons. Build copies the button pictures, places them and creates the text rows, so
 * it has to run before ShowModal, which pads the mode's list and writes into those rows. FillRows
 * decides from the scores whether the two extra buttons show and where OK goes. A clear takes two
 * steps: the click opens a question, and OnChildClosed removes the scores once that question
 * closes with 0. The rows hold rendered text, so a changed table shows after another FillRows.
 */
#include "game/ATop10Wnd.h"

#include "framework/controls/OClipButton.h"
#include "framework/image/Centring.h"
#include "framework/richtext/AScrollText.h"
#include "framework/richtext/TextAlign.h"
#include "framework/window/ErrorBox.h"
#include "game/AClearTop10Wnd.h"
#include "game/BattleField.h"
#include "game/GameGlobals.h"
#include "game/GameLinks.h"
#include "game/ModeScores.h"
#include "game/ScoreSubmission.h"
#include "game/ShowDialogs.h"
#include "game/SpriteSets.h"
#include "store/TScoresTable.h"

#include <cstdio>

namespace {

constexpr int kOkButtonClip = 22;
constexpr int kClearButtonClip = 14;
constexpr int kSubmitButtonClip = 18;
constexpr int kButtonInset = 20;
constexpr int kButtonLift = 15;
constexpr double kButtonDepth = -40.0;

// The rows: a name column and a score column, 28 pixels apart.
constexpr int kNameRowX = 20;
constexpr int kScoreRowX = 154;
constexpr int kFirstRowY = 65;
constexpr int kRowStep = 28;
constexpr int kNameRowWidth = 182;
constexpr int kNameRowHeight = 26;
constexpr int kScoreRowWidth = 138;
constexpr int kScoreRowHeight = 16;
constexpr double kRowDepth = -300.0;
constexpr int kRowShadowOffset = 2;
// The back colour is each row's transparent colour: only the glyphs and
// their shadows show over the panel.
constexpr TextStyle kRowStyle = {0x00FF00, 0x001E00, 0, 1, 14, "times new roman"};
// Closes every row's text, as the rows have always been written.
constexpr char kRowEnd[] = " \n ";

TextStyle RowStyle(int row) {
    TextStyle style = kRowStyle;
    style.flags = row == 0 ? TextBold : 0;
    return style;
}

std::unique_ptr<AScrollText> MakeRow(int row, int x, int width, int height) {
    const TextStyle style = RowStyle(row);
    auto text = std::make_unique<AScrollText>(&style, 0, 0, width, height, "", 0, false, 0);
    text->x = x;
    // Row 0 lands at y 65 and row 9 at 65 + 28 * 9 = 317.
    text->y = kFirstRowY + kRowStep * row;
    text->depth = kRowDepth;
    text->shadowOn = true;
    text->shadowDx = kRowShadowOffset;
    text->shadowDy = kRowShadowOffset;
    return text;
}

void ShowText(AScrollText& row, const std::string& text, TextAlign align) {
    // The rows are reused by each refill, so the earlier text goes first; the new text is rendered
    // at once.
    row.Clear();
    row.SetText(text + kRowEnd, static_cast<int>(align), false);
    row.Render(0, false);
}

} // namespace

ATop10Wnd::ATop10Wnd(OWindow* hostWindow, int left, int top, int w, int h)
    : AFramedWnd(hostWindow, left, top, w, h, nullptr, std::make_unique<OClipButton>(), nullptr),
      submitButton(std::make_unique<OClipButton>()), clearButton(std::make_unique<OClipButton>()) {}

// Members are destroyed before the base destructor runs, so what was listed with the base is taken
// off first. The rows are still null if Build never ran.
ATop10Wnd::~ATop10Wnd() {
    Unlist(submitButton.get());
    Unlist(clearButton.get());
    for (int row = 0; row < kRows; ++row) {
        Unlist(nameRows[row].get());
        Unlist(scoreRows[row].get());
    }
}

bool ATop10Wnd::Build() {
    // The pictures are copied first because the placement below reads the buttons' widths and
    // heights.
    okButton->CopyFrom(ButtonClip(kOkButtonClip), 0);
    clearButton->CopyFrom(ButtonClip(kClearButtonClip), 0);
    submitButton->CopyFrom(ButtonClip(kSubmitButtonClip), 0);
    for (OClipButton* button : {okButton.get(), clearButton.get(), submitButton.get()})
        button->pixelHitTest = true;
    AddControl(clearButton.get());
    AddControl(submitButton.get());
    frame->CopyFrom(PanelClip(kPanelClip), 0);

    clearButton->x = width - clearButton->width - kButtonInset;
    clearButton->y = height - clearButton->height - kButtonLift;
    clearButton->depth = kButtonDepth;
    submitButton->x = kButtonInset;
    submitButton->y = height - submitButton->height - kButtonLift;
    submitButton->depth = kButtonDepth;
    // Submit and clear must have their positions by now, since OK is centred in the gap between
    // them. FillRows places OK again once the scores are known.
    PlaceOkButton(true);
    AFramedWnd::Build();
    BuildRows();
    return true;
}

void ATop10Wnd::BuildRows() {
    for (int row = 0; row < kRows; ++row) {
        nameRows[row] = MakeRow(row, kNameRowX, kNameRowWidth, kNameRowHeight);
        // Names come from outside this class and could contain markup characters; the score rows
        // receive just formatted numbers and do not need this.
        nameRows[row]->plainText = true;
        scoreRows[row] = MakeRow(row, kScoreRowX, kScoreRowWidth, kScoreRowHeight);
        AddClip(nameRows[row].get());
        AddClip(scoreRows[row].get());
    }
}

void ATop10Wnd::PlaceOkButton(bool betweenButtons) {
    if (betweenButtons) {
        // With submit ending at 100, clear starting at 300 and OK 80 wide, OK starts at 100 + (300
        // - 100 - 80) / 2 = 160.
        const double gapStart = submitButton->x + submitButton->width;
        okButton->x = gapStart + (clearButton->x - gapStart - okButton->width) / 2;
    } else {
        okButton->x = CentredStart(width, okButton->width);
    }
    okButton->y = height - okButton->height - kButtonLift;
    okButton->depth = kButtonDepth;
}

std::string ATop10Wnd::CurrentCode() const {
    return ScoreCode(g_battleField->gameKind, g_battleField->level);
}

void ATop10Wnd::ShowModal(ScreenHolder* screenHolder) {
    // Padding has to precede FillRows, which writes as many rows as it gets records and would
    // leave the remaining rows with their old text.
    PadMode(g_battleField->scores, CurrentCode(), kShownFillerDate);
    FillRows();
    AFramedWnd::ShowModal(screenHolder);
    g_battleField->gameOver = false;
}

void ATop10Wnd::FillRows() {
    const std::vector<RankedRecord> best = BestOfMode(g_battleField->scores, CurrentCode(), kRows);
    bool anyPositive = false;
    for (int row = 0; row < static_cast<int>(best.size()); ++row) {
        // One score above 0 is enough. A list of zeros hides both buttons and centres OK in the
        // dialog.
        anyPositive = anyPositive || best[row].score > 0;
        WriteRow(row, best[row].record->name, best[row].score);
    }
    SetClipVisible(clearButton.get(), anyPositive);
    SetClipVisible(submitButton.get(), anyPositive);
    PlaceOkButton(anyPositive);
}

void ATop10Wnd::WriteRow(int row, const std::string& name, int score) {
    char points[16];
    // Right-justifies in eight places, so 1250 gets four leading spaces. The longest int,
    // -2147483648, needs 11 characters and fits the buffer with its terminator.
    std::snprintf(points, sizeof points, "%8d", score);
    ShowText(*nameRows[row], name, TextAlign::LeftClip);
    ShowText(*scoreRows[row], points, TextAlign::Right);
}

void ATop10Wnd::OnOK() {
    Close(0);
}

void ATop10Wnd::OnCancel() {
    Close(1);
}

void ATop10Wnd::OnControlClicked(OClipButton* control) {
    AFramedWnd::OnControlClicked(control);
    if (control == submitButton.get())
        SubmitScores();
    if (control == clearButton.get())
        ShowClearTop10Wnd();
}

void ATop10Wnd::OnChildClosed(OEngine* child, int result) {
    // Another child closing, or a result other than 0, leaves the scores alone.
    if (child == static_cast<OEngine*>(g_clearTop10Wnd) && result == 0)
        ClearCurrentMode();
}

void ATop10Wnd::ClearCurrentMode() {
    const std::string code = CurrentCode();
    // Remove, pad, save, refill: the save comes after the padding so that the file holds the new
    // list, and the refill updates both the rows and the buttons.
    g_battleField->scores.RemoveCode(code);
    PadMode(g_battleField->scores, code, kClearedFillerDate);
    g_battleField->SaveOptions();
    FillRows();
}

void ATop10Wnd::SubmitScores() {
    const std::vector<RankedRecord> best = BestOfMode(g_battleField->scores, CurrentCode(), 1);
    // Without a record there is no front() to read, so no link is opened; the dialog still closes
    // below.
    if (!best.empty()) {
        const std::string payload = SubmissionPayload(
            best.front().score, ModeNumber(g_battleField->gameKind, g_battleField->level),
            best.front().record->name);
        ShellOpen((g_submitLinkBase + EncodeSubmission(payload)).c_str());
    }
    Close(0);
}

std::string ATop10Wnd::EncodeSubmission(const std::string& text) {
    // The leading :: selects the free function; without it this member would call itself without
    // end.
    return ::EncodeSubmission(text);
}

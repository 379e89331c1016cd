/*
 * Shows the final score when a game ends and, if the score earns a place in its table, takes a
 * name for it. Build makes the lasting parts once and must come first; each ShowModal then picks a
 * variant, moves those parts and makes the digits anew. A non-null nameEdit is what tells the two
 * variants apart when the dialog is left. Score, kind, level and remembered name live in
 * g_battleField, which has to be set before Build or ShowModal runs.
 */
#include "game/AGameOverWnd.h"

#include "framework/controls/AClipNum.h"
#include "framework/controls/OClipButton.h"
#include "framework/controls/OClipEdit.h"
#include "framework/image/Centring.h"
#include "framework/screen/OClip.h"
#include "game/BattleField.h"
#include "game/GameGlobals.h"
#include "game/ModeScores.h"
#include "game/ShowDialogs.h"
#include "game/SpriteSets.h"

#include <ctime>

namespace {

constexpr int kPromptPictureClip = 0;
constexpr int kTitlePictureClip = 1;
constexpr int kOkButtonClip = 12;
constexpr int kNameEditButtonClip = 5;
constexpr char kDigitsArchive[] = "clp/num.clp";

// The layout of Build, which every showing replaces.
constexpr int kBuildDigits = 8;
constexpr int kBuildDigitsX = 90;
constexpr int kBuildDigitsY = 105;
constexpr int kBuildDigitGap = 2;
constexpr int kBuildTitleX = 138;
constexpr int kBuildTitleY = 75;
constexpr int kOkButtonX = 10;

// The shown layout.
constexpr int kDigits = 6;
constexpr int kDigitsX = 85;
constexpr int kDigitGap = 10;
// With a name entry the title and digits sit higher, at 60 and 110 against 90 and 150, which frees
// the rows from 155 down for prompt and field.
constexpr int kPlainDigitsY = 150;
constexpr int kNameDigitsY = 110;
constexpr int kPlainTitleY = 90;
constexpr int kNameTitleY = 60;
constexpr int kPlainOkLift = 45;
constexpr int kOkLift = 15;
constexpr int kPromptY = 155;
constexpr int kEditGap = 15;
constexpr double kTitleDepth = -10.0;
constexpr double kButtonDepth = -4.0;
constexpr double kEntryDepth = -2.0;

constexpr int kPlainTitleFrame = 0;
constexpr int kNameTitleFrame = 1;

// The name entry: its text area inside the field's frame, and its letters.
constexpr int kEditTextX = 7;
constexpr int kEditTextY = 10;
constexpr int kEditRightInset = 15;
constexpr int kEditBottomInset = 7;
constexpr int kMaxNameLength = 50;
constexpr TextStyle kEditStyle = {0x00FF00, 0x002800, 0, 1, 13, "Times new roman"};

std::tm Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

} // namespace

AGameOverWnd::AGameOverWnd(OWindow* hostWindow, int left, int top, int w, int h)
    : AFramedWnd(hostWindow, left, top, w, h, nullptr, std::make_unique<OClipButton>(), nullptr) {}

AGameOverWnd::~AGameOverWnd() {
    // The digits were constructed with a pointer to this dialog, so they go while it is still
    // whole.
    scoreDisplay.reset();
    RemoveNameEntry();
    Unlist(picture.get());
}

bool AGameOverWnd::Build() {
    frame->CopyFrom(PanelClip(kPanelClip), 0);
    okButton->CopyFrom(ButtonClip(kOkButtonClip), 0);
    okButton->pixelHitTest = true;
    okButton->x = kOkButtonX;
    okButton->y = height - okButton->height - kOkLift;
    okButton->depth = kButtonDepth;
    AFramedWnd::Build();

    picture = std::make_unique<OClip>();
    picture->CopyFrom(PictureClip(kTitlePictureClip), 0);
    picture->x = kBuildTitleX;
    picture->y = kBuildTitleY;
    picture->depth = 0;
    AddClip(picture.get());

    scoreDisplay =
        std::make_unique<AClipNum>(this, kDigitsArchive, g_battleField->score, kBuildDigits,
                                   kBuildDigitsX, kBuildDigitsY, kBuildDigitGap, 0);
    SortClipsByDepth();
    return true;
}

void AGameOverWnd::ShowModal(ScreenHolder* screenHolder) {
    // The request can be made this early because AGameWnd::Tick acts on it only once neither
    // gameOver nor paused is set.
    g_newGameNeeded = true;
    // An edit left from an earlier showing would make OnOK treat a plain game over as a name entry
    // and store its score.
    RemoveNameEntry();
    const AGameWnd& game = *g_battleField;
    // StoreScore builds its line from the same ScoreCode of kind and level, so the place is tested
    // in the table the score will enter; change both together.
    if (EarnsPlace(game.scores, ScoreCode(game.gameKind, game.level), game.score))
        ShowNameEntry(game.score);
    else
        ShowPlain(game.score);
    AFramedWnd::ShowModal(screenHolder);
}

void AGameOverWnd::ShowPlain(int score) {
    PlaceTitle(kPlainTitleY, kPlainTitleFrame);
    ShowScore(score, kPlainDigitsY);
    PlaceOkButton(kPlainOkLift);
}

void AGameOverWnd::ShowNameEntry(int score) {
    ShowScore(score, kNameDigitsY);
    PlaceOkButton(kOkLift);
    // Has to precede AddNameEdit, which reads the prompt's position and height.
    AddPrompt();
    AddNameEdit();
    PlaceTitle(kNameTitleY, kNameTitleFrame);
}

void AGameOverWnd::PlaceTitle(int rowY, int titleFrame) {
    picture->x = CentredStart(width, picture->width);
    picture->y = rowY;
    picture->depth = kTitleDepth;
    picture->SetFrame(titleFrame, -1);
}

// In a dialog 300 high, a button 30 high gets y 225 with the plain lift of 45, and 255 with the
// name variant's 15.
void AGameOverWnd::PlaceOkButton(int lift) {
    okButton->x = CentredStart(width, okButton->width);
    okButton->y = height - okButton->height - lift;
    okButton->depth = kButtonDepth;
}

void AGameOverWnd::AddPrompt() {
    prompt = std::make_unique<OClip>();
    prompt->CopyFrom(PictureClip(kPromptPictureClip), 0);
    prompt->x = CentredStart(width, prompt->width);
    prompt->y = kPromptY;
    prompt->depth = kEntryDepth;
    AddClip(prompt.get());
}

void AGameOverWnd::AddNameEdit() {
    nameEdit = std::make_unique<OClipEdit>();
    nameEdit->CopyFrom(ButtonClip(kNameEditButtonClip), 0);
    nameEdit->x = CentredStart(width, nameEdit->width);
    // For a prompt 20 high this is 155 + 20 + 15 = 190.
    nameEdit->y = prompt->y + prompt->height + kEditGap;
    nameEdit->depth = kEntryDepth;
    nameEdit->style = kEditStyle;
    nameEdit->textX = kEditTextX;
    nameEdit->textY = kEditTextY;
    // A field 200 wide and 30 high gets a right edge of 185 and a bottom of 23, so the text has
    // 178 by 13 pixels from its start at (7, 10).
    nameEdit->areaRight = nameEdit->width - kEditRightInset;
    nameEdit->areaBottom = nameEdit->height - kEditBottomInset;
    nameEdit->maxLength = kMaxNameLength;
    AddControl(nameEdit.get());

    // A reference, so a blank name is replaced in the game screen itself and stays replaced even
    // if the entry is then cancelled.
    std::string& remembered = g_battleField->playerName;
    if (IsBlankName(remembered))
        remembered = kAnonymousName;
    nameEdit->text = remembered;
    nameEdit->RenderText();
    nameEdit->SetFocus(true);
}

void AGameOverWnd::ShowScore(int score, int rowY) {
    // Dropped first, since plain assignment would construct the new digits while the old ones
    // still exist on this dialog.
    scoreDisplay.reset();
    scoreDisplay = std::make_unique<AClipNum>(this, kDigitsArchive, score, kDigits, kDigitsX, rowY,
                                              kDigitGap, 0);
}

void AGameOverWnd::OnOK() {
    if (nameEdit) {
        // Stored before the top ten opens, so the table already holds the new line when it is
        // shown.
        StoreScore();
        Close(0);
        ShowTop10Wnd();
    } else {
        Close(0);
        EndGame();
    }
    // Comes last because both the branch above and StoreScore need nameEdit.
    RemoveNameEntry();
}

void AGameOverWnd::OnCancel() {
    RemoveNameEntry();
    Close(1);
    EndGame();
}

void AGameOverWnd::StoreOpenEntry() {
    if (!nameEdit)
        return;
    StoreScore();
    // With the edit gone, a second call or a later OK cannot store the same score twice.
    RemoveNameEntry();
}

// Needs a live nameEdit; both callers test for it first.
void AGameOverWnd::StoreScore() {
    AGameWnd& game = *g_battleField;
    game.playerName = ScoreLineName(nameEdit->text);
    game.scores.AddFromLine(
        ScoreLine(Today(), game.playerName, ScoreCode(game.gameKind, game.level), game.score));
}

void AGameOverWnd::RemoveNameEntry() {
    Discard(nameEdit);
    Discard(prompt);
}

void AGameOverWnd::EndGame() {
    g_newGameNeeded = true;
    // While gameOver is set, AGameWnd::Tick holds back the new game, so the request above takes
    // effect only through this line.
    g_battleField->gameOver = false;
}

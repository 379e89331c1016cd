#include "game/ConfirmWnd.h"

#include "framework/controls/OClipButton.h"
#include "game/GameGlobals.h"
#include "game/SpriteSets.h"

namespace {

constexpr int kYesButtonClip = 12;
constexpr int kNoButtonClip = 13;
constexpr int kButtonInset = 30;
constexpr int kButtonLift = 20;
constexpr double kButtonDepth = -4.0;

} // namespace

ConfirmWnd::ConfirmWnd(OWindow* hostWindow, int left, int top, int w, int h)
    : AFramedWnd(hostWindow, left, top, w, h, nullptr, nullptr, nullptr),
      yesButton(new OClipButton), noButton(new OClipButton) {}

ConfirmWnd::~ConfirmWnd() {
    DeleteUnlisted(yesButton);
    DeleteUnlisted(noButton);
}

void ConfirmWnd::OnOK() {
    Close(0);
}

void ConfirmWnd::OnCancel() {
    Close(1);
}

bool ConfirmWnd::BuildConfirm(int panelClip, NoButtonRow row, bool sortNow) {
    yesButton->CopyFrom(ButtonClip(kYesButtonClip), 0);
    noButton->CopyFrom(ButtonClip(kNoButtonClip), 0);
    yesButton->pixelHitTest = true;
    noButton->pixelHitTest = true;
    frame->CopyFrom(PanelClip(panelClip), 0);
    okButton = yesButton;
    cancelButton = noButton;
    AFramedWnd::Build();
    yesButton->x = kButtonInset;
    yesButton->y = height - yesButton->height - kButtonLift;
    yesButton->depth = kButtonDepth;
    const int rowHeight = row == NoButtonRow::OwnHeight ? noButton->height : yesButton->height;
    noButton->x = width - noButton->width - kButtonInset;
    noButton->y = height - rowHeight - kButtonLift;
    noButton->depth = kButtonDepth;
    if (sortNow)
        SortClipsByDepth();
    return true;
}

AClearTop10Wnd::AClearTop10Wnd(OWindow* hostWindow, int left, int top, int w, int h)
    : ConfirmWnd(hostWindow, left, top, w, h) {}

bool AClearTop10Wnd::Build() {
    return BuildConfirm(kPanelClip, NoButtonRow::OwnHeight, true);
}

AExitWnd::AExitWnd(OWindow* hostWindow, int left, int top, int w, int h)
    : ConfirmWnd(hostWindow, left, top, w, h) {}

bool AExitWnd::Build() {
    return BuildConfirm(kPanelClip, NoButtonRow::YesHeight, true);
}

ARestartWnd::ARestartWnd(OWindow* hostWindow, int left, int top, int w, int h)
    : ConfirmWnd(hostWindow, left, top, w, h) {}

bool ARestartWnd::Build() {
    return BuildConfirm(kPanelClip, NoButtonRow::OwnHeight, false);
}

// The screen below reacts inside Close; the answer is made to stand after it.
void ARestartWnd::OnOK() {
    Close(0);
    g_newGameNeeded = true;
}

void ARestartWnd::OnCancel() {
    g_newGameNeeded = false;
    Close(1);
}

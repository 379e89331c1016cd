/*
 * Fills a framed dialog with a yes and a no button and turns the answer into the number the dialog
 * closes with. The constructor hands two new buttons to the base class, and BuildConfirm later
 * gives them their pictures and places.
 */
#include "game/ConfirmWnd.h"

#include "framework/controls/OClipButton.h"
#include "game/SpriteSets.h"

namespace {

constexpr int kYesButtonClip = 12;
constexpr int kNoButtonClip = 13;
constexpr int kButtonInset = 30;
constexpr int kButtonLift = 20;
constexpr double kButtonDepth = -4.0;

} // namespace

// The base class is initialised before the members, so okButton and cancelButton already hold the
// new buttons when they are read here.
ConfirmWnd::ConfirmWnd(OWindow* hostWindow, int left, int top, int w, int h)
    : AFramedWnd(hostWindow, left, top, w, h, nullptr, std::make_unique<OClipButton>(),
                 std::make_unique<OClipButton>()),
      yesButton(okButton.get()), noButton(cancelButton.get()) {}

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
    AFramedWnd::Build();
    // The positions are set after the base class has built, so nothing it does to them there can
    // last.
    yesButton->x = kButtonInset;
    yesButton->y = height - yesButton->height - kButtonLift;
    yesButton->depth = kButtonDepth;
    // In a dialog 200 high, with a yes button 50 high and a no button 40 high, OwnHeight puts the
    // no button's top at 140 and YesHeight at 130, level with the yes button.
    const int rowHeight = row == NoButtonRow::OwnHeight ? noButton->height : yesButton->height;
    noButton->x = width - noButton->width - kButtonInset;
    noButton->y = height - rowHeight - kButtonLift;
    noButton->depth = kButtonDepth;
    if (sortNow)
        SortClipsByDepth();
    return true;
}

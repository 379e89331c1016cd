#include "game/AManualWnd.h"

#include "framework/controls/OClipButton.h"
#include "framework/image/Centring.h"
#include "framework/image/ScaleBitmap.h"
#include "framework/richtext/AFileView.h"
#include "framework/richtext/TextAlign.h"
#include "game/GameFiles.h"
#include "game/SpriteSets.h"
#include "platform/Keys.h"

#include <memory>

namespace {

constexpr int kUpButtonClip = 8;
constexpr int kDownButtonClip = 9;
constexpr int kThumbClip = 15;
constexpr int kTrackClip = 19;
constexpr int kOkButtonClip = 22;

constexpr int kTrackHeight = 337;
constexpr int kViewX = 30;
constexpr int kViewY = 50;
constexpr int kViewDepth = -10;
// The view leaves this much of the dialog's width to the margins around it.
constexpr int kViewWidthLess = 48;
constexpr int kViewMargin = 5;
constexpr int kShadowColour = 0;
// Pixels the document moves per frame while an arrow button is held.
constexpr int kScrollStep = 15;

constexpr int kOkButtonLift = 30;
constexpr double kOkButtonDepth = -10.0;

// Green on a dark green ground.
constexpr TextStyle kDocumentStyle = {0x00FF00, 0x001400, 0, 1, 14, "Times new roman"};

// The track picture stretched to the height of the scroll bar; empty when
// the template has no frame to stretch.
std::unique_ptr<OClip> ScaledTrack() {
    auto track = std::make_unique<OClip>();
    const OClip* source = ButtonClip(kTrackClip);
    if (source && !source->frames.empty())
        track->AddFrame(
            ScaleBitmap(*source->frames.front(), source->width, kTrackHeight, nullptr).release());
    return track;
}

} // namespace

AManualWnd::AManualWnd(OWindow* hostWindow, int left, int top, int w, int h,
                       std::unique_ptr<OClip> captionClip)
    : AFramedWnd(hostWindow, left, top, w, h, std::move(captionClip),
                 std::make_unique<OClipButton>(), nullptr) {
    // The view keeps a copy of the track.
    const std::unique_ptr<OClip> track = ScaledTrack();
    textView = std::make_unique<AFileView>(
        this, kViewX, kViewY, kViewDepth, w - kViewWidthLess, ButtonClip(kUpButtonClip),
        ButtonClip(kDownButtonClip), ButtonClip(kThumbClip), track.get(), nullptr,
        g_gameFiles.helpFile, g_gameFiles.helpKey, &kDocumentStyle,
        static_cast<int>(TextAlign::Justify), true, kShadowColour, kViewMargin, kViewMargin,
        kViewMargin, kViewMargin);
    textView->step = kScrollStep;
    textView->pixelMode = true;
}

AManualWnd::~AManualWnd() {
    textView.reset();
}

bool AManualWnd::Build() {
    frame->CopyFrom(PanelClip(kPanelClip), 0);
    okButton->CopyFrom(ButtonClip(kOkButtonClip), 0);
    okButton->pixelHitTest = true;
    PlaceOkButton();
    AFramedWnd::Build();
    SortClipsByDepth();
    return true;
}

void AManualWnd::PlaceOkButton() {
    okButton->x = CentredStart(width, okButton->width);
    okButton->y = height - okButton->height - kOkButtonLift;
    okButton->depth = kOkButtonDepth;
}

void AManualWnd::ShowModal(ScreenHolder* screenHolder) {
    textView->ScrollTo(0);
    PlaceOkButton();
    AFramedWnd::ShowModal(screenHolder);
}

void AManualWnd::OnOK() {
    Close(0);
}

void AManualWnd::OnCancel() {
    Close(1);
}

void AManualWnd::Tick(int elapsedMs) {
    OEngine::Tick(elapsedMs);
    textView->Update();
}

// A press on the thumb starts a drag, on an arrow button a scroll that lasts
// until the release, on the track beside the thumb a page.
OClipControl* AManualWnd::OnLButtonDown(int pointX, int pointY) {
    OClipControl* const pressed = OEngine::OnLButtonDown(pointX, pointY);
    textView->OnControlDown(pressed);
    return pressed;
}

OClipControl* AManualWnd::OnLButtonUp(int pointX, int pointY) {
    OClipControl* const released = AFramedWnd::OnLButtonUp(pointX, pointY);
    textView->OnControlUp(released);
    return released;
}

// A click on an arrow button scrolls one step even when no frame passed
// between its press and its release.
void AManualWnd::OnControlClicked(OClipButton* control) {
    AFramedWnd::OnControlClicked(control);
    textView->OnControlDown(control);
    textView->Update();
    textView->OnControlUp(control);
}

int AManualWnd::OnKeyDown(int vk, int modifiers) {
    switch (vk) {
    case platform::vk::Up:
    case platform::vk::Down:
    case platform::vk::Left:
    case platform::vk::Right:
    case platform::vk::Return:
    case platform::vk::Space:
        return AFramedWnd::OnKeyDown(vk, modifiers);
    default:
        textView->OnKeyDown(vk, modifiers);
        // Past the frame on purpose: its Esc would close the help, which Esc must not.
        return OEngine::OnKeyDown(vk, modifiers); // NOLINT(bugprone-parent-virtual-call)
    }
}

int AManualWnd::OnKeyUp(int, int) {
    textView->OnKeyUp();
    return 0;
}

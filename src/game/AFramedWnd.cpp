#include "game/AFramedWnd.h"

#include "framework/controls/OClipButton.h"
#include "framework/controls/OClipCheckBox.h"
#include "framework/image/Centring.h"
#include "framework/screen/OClip.h"
#include "framework/screen/ScreenHolder.h"
#include "platform/Keys.h"
#include "sound/OSound.h"

#include <algorithm>

namespace {

// The shadow strips: what the covered screen shows, a band of it darkened.
constexpr int kStripFill = 0xFF0000;
constexpr int kShadowAlpha = 130;
constexpr double kShadowDepth = 25.0;
constexpr double kFrameDepth = 10.0;
constexpr int kDialogBackground = 0xE6E6E6;

} // namespace

AFramedWnd::AFramedWnd(OWindow* hostWindow, int left, int top, int w, int h, OClip* captionClip,
                       OClipButton* ok, OClipButton* cancel)
    : OEngine(hostWindow, left, top, w, h), caption(captionClip), frame(new OClip), okButton(ok),
      cancelButton(cancel), buildRect{left, top, w, h} {}

AFramedWnd::~AFramedWnd() {
    DeleteUnlisted(frame);
}

void AFramedWnd::DeleteUnlisted(OClip* part) {
    if (std::find(clips.begin(), clips.end(), part) == clips.end())
        delete part;
}

bool AFramedWnd::Build() {
    backgroundColor = kDialogBackground;
    AddControl(okButton);
    AddControl(cancelButton);
    frame->x = 0;
    frame->y = 0;
    frame->depth = kFrameDepth;
    AddClip(frame);
    if (caption)
        SetCaption(caption);
    return true;
}

void AFramedWnd::SetCaption(OClip* clip) {
    caption = clip;
    if (!clip)
        return;
    clip->x = CentredStart(buildRect.width, clip->width);
    clip->y = 0;
    clip->depth = 0;
    AddClip(clip);
}

void AFramedWnd::OnOK() {}
void AFramedWnd::OnCancel() {}

void AFramedWnd::OnControlClicked(OClipButton* control) {
    if (!control)
        return;
    if (control == okButton)
        OnOK();
    if (control == cancelButton)
        OnCancel();
}

OClipControl* AFramedWnd::OnLButtonUp(int pointX, int pointY) {
    // A click worth a sound is a release that fires the button it was
    // pressed on, or one that toggles a check box (boxes toggle on any
    // release over them and are never marked pressed); a release over a
    // button pressed elsewhere is silent.
    std::vector<OClipControl*> pressed;
    for (OClipControl* control : controls) {
        if (control->pressed)
            pressed.push_back(control);
    }
    OClipControl* const control = OEngine::OnLButtonUp(pointX, pointY);
    const bool fired = std::find(pressed.begin(), pressed.end(), control) != pressed.end();
    const bool toggled = dynamic_cast<OClipCheckBox*>(control) != nullptr;
    const bool clicked = control && (fired || toggled);
    if (clicked && g_sound)
        g_sound->Play(SoundEffect::Click, false);
    return control;
}

int AFramedWnd::OnKeyDown(int vk, int modifiers) {
    if (vk == platform::vk::Return)
        OnOK();
    else if (vk == platform::vk::Escape)
        OnCancel();
    else
        OEngine::OnKeyDown(vk, modifiers);
    return 0;
}

OClip* AFramedWnd::MakeShadowStrip(const OEngine& covered, int stripWidth, int stripHeight,
                                   int stripX, int stripY, int maskX, int maskY) {
    auto* strip = new OBitmap();
    strip->Create(stripWidth, stripHeight, kStripFill, nullptr);
    if (covered.backBuffer)
        strip->Blit(covered.backBuffer.get(), covered.x - x + stripX, covered.y - y + stripY,
                    nullptr);
    OBitmap mask;
    mask.Create(stripWidth, stripHeight, 0, nullptr);
    mask.alphaLevel = kShadowAlpha;
    strip->Blit(&mask, maskX, maskY, nullptr);
    auto* shadow = new OClip;
    shadow->AddFrame(strip);
    shadow->depth = kShadowDepth;
    return shadow;
}

void AFramedWnd::ShowModal(ScreenHolder* screenHolder) {
    // A dialog already shown stays as it is.
    if (this->holder)
        return;
    const OEngine* const covered = screenHolder ? screenHolder->current : nullptr;
    if (covered) {
        // The bottom strip shows what lies under the dialog's last rows, the
        // right strip what lies under its last columns; both darken all but
        // their first kShadowBand pixels, so the shadow falls down and right.
        bottomShadow = MakeShadowStrip(*covered, width, kShadowBand, 0, -(height - kShadowBand),
                                       kShadowBand, 0);
        bottomShadow->x = 0;
        bottomShadow->y = height - kShadowBand;
        AddClip(bottomShadow);
        rightShadow = MakeShadowStrip(*covered, kShadowBand, height, -(width - kShadowBand), 0, 0,
                                      kShadowBand);
        rightShadow->x = width - kShadowBand;
        rightShadow->y = 0;
        AddClip(rightShadow);
    }
    OEngine::ShowModal(screenHolder);
}

void AFramedWnd::Close(int result) {
    RemoveClip(bottomShadow, true);
    RemoveClip(rightShadow, true);
    bottomShadow = nullptr;
    rightShadow = nullptr;
    OEngine::Close(result);
}

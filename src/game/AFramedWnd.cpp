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

AFramedWnd::AFramedWnd(OWindow* hostWindow, int left, int top, int w, int h,
                       std::unique_ptr<OClip> captionClip, std::unique_ptr<OClipButton> ok,
                       std::unique_ptr<OClipButton> cancel)
    : OEngine(hostWindow, left, top, w, h), caption(std::move(captionClip)),
      frame(std::make_unique<OClip>()), okButton(std::move(ok)),
      cancelButton(std::move(cancel)), buildRect{left, top, w, h} {}

AFramedWnd::~AFramedWnd() {
    for (OClip* part :
         {caption.get(), frame.get(), static_cast<OClip*>(okButton.get()),
          static_cast<OClip*>(cancelButton.get()), bottomShadow.get(), rightShadow.get()})
        Unlist(part);
}

bool AFramedWnd::Build() {
    backgroundColor = kDialogBackground;
    AddControl(okButton.get());
    AddControl(cancelButton.get());
    frame->x = 0;
    frame->y = 0;
    frame->depth = kFrameDepth;
    AddClip(frame.get());
    if (caption)
        SetCaption(std::move(caption));
    return true;
}

void AFramedWnd::SetCaption(std::unique_ptr<OClip> clip) {
    Discard(caption);
    caption = std::move(clip);
    if (!caption)
        return;
    caption->x = CentredStart(buildRect.width, caption->width);
    caption->y = 0;
    caption->depth = 0;
    AddClip(caption.get());
}

void AFramedWnd::OnOK() {}
void AFramedWnd::OnCancel() {}

void AFramedWnd::OnControlClicked(OClipButton* control) {
    if (!control)
        return;
    if (control == okButton.get())
        OnOK();
    if (control == cancelButton.get())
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

std::unique_ptr<OClip> AFramedWnd::MakeShadowStrip(const OEngine& covered, int stripWidth,
                                                   int stripHeight, int stripX, int stripY,
                                                   int maskX, int maskY) {
    auto* strip = new OBitmap();
    strip->Create(stripWidth, stripHeight, kStripFill, nullptr);
    if (covered.backBuffer)
        strip->Blit(covered.backBuffer.get(), covered.x - x + stripX, covered.y - y + stripY,
                    nullptr);
    OBitmap mask;
    mask.Create(stripWidth, stripHeight, 0, nullptr);
    mask.alphaLevel = kShadowAlpha;
    strip->Blit(&mask, maskX, maskY, nullptr);
    auto shadow = std::make_unique<OClip>();
    shadow->AddFrame(strip);
    shadow->depth = kShadowDepth;
    return shadow;
}

void AFramedWnd::ShowModal(ScreenHolder* screenHolder) {
    // A dialog already shown stays as it is.
    if (this->holder)
        return;
    const OEngine* const covered = screenHolder ? screenHolder->current : nullptr;
    Discard(bottomShadow);
    Discard(rightShadow);
    if (covered) {
        // The bottom strip shows what lies under the dialog's last rows, the
        // right strip what lies under its last columns; both darken all but
        // their first kShadowBand pixels, so the shadow falls down and right.
        bottomShadow = MakeShadowStrip(*covered, width, kShadowBand, 0, -(height - kShadowBand),
                                       kShadowBand, 0);
        bottomShadow->x = 0;
        bottomShadow->y = height - kShadowBand;
        AddClip(bottomShadow.get());
        rightShadow = MakeShadowStrip(*covered, kShadowBand, height, -(width - kShadowBand), 0, 0,
                                      kShadowBand);
        rightShadow->x = width - kShadowBand;
        rightShadow->y = 0;
        AddClip(rightShadow.get());
    }
    OEngine::ShowModal(screenHolder);
}

void AFramedWnd::Close(int result) {
    Discard(bottomShadow);
    Discard(rightShadow);
    OEngine::Close(result);
}

#pragma once

#include "framework/screen/OEngine.h"

#include <memory>

// A dialog: a screen shown modally over the current one, made of a panel
// picture, an optional caption picture and an OK and a Cancel control, with
// Enter and Esc as their keys, a click sound on every control release and a
// drop shadow made at show time from the pixels of the screen it covers.
//
// It reports how it was left through the result it closes with: 0 yes or OK,
// 1 no or Cancel. The screen below hears it in OnChildClosed.
//
// A dialog owns every part it makes through a member of its own, for as long
// as the part is used; the screen's lists only point at the parts shown, so
// they own none of them. Each destructor takes its parts off the lists
// before its members delete them.
class AFramedWnd : public OEngine {
public:
    // The width of the shadow bands right of and below the panel; a dialog
    // is its panel's size plus this.
    static constexpr int kShadowBand = 5;

    // The controls may be null and set by the subclass's constructor.
    AFramedWnd(OWindow* window, int x, int y, int width, int height, std::unique_ptr<OClip> caption,
               std::unique_ptr<OClipButton> okButton, std::unique_ptr<OClipButton> cancelButton);
    ~AFramedWnd() override;

    OClipControl* OnLButtonUp(int x, int y) override;
    int OnKeyDown(int vk, int modifiers) override;
    void OnControlClicked(OClipButton* control) override;
    void ShowModal(ScreenHolder* holder) override;
    void Close(int result) override;

    // Lays the frame out; each dialog overrides it and calls it.
    virtual bool Build();
    virtual void SetCaption(std::unique_ptr<OClip> clip);
    virtual void OnOK();
    virtual void OnCancel();

    std::unique_ptr<OClip> caption;
    // Empty until the subclass's Build copies a panel into it.
    std::unique_ptr<OClip> frame;
    std::unique_ptr<OClipButton> okButton;
    std::unique_ptr<OClipButton> cancelButton;
    // Present exactly while the dialog is shown.
    std::unique_ptr<OClip> bottomShadow;
    std::unique_ptr<OClip> rightShadow;
    // The rectangle the dialog was constructed with.
    struct BuildRect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    } buildRect;

protected:
    // Takes a part the dialog owns off the screen's lists; its member still
    // holds it.
    void Unlist(OClip* part) { RemoveControl(part, false); }
    // Takes a part off the lists and deletes it: the member is empty again.
    template <class Part>
    void Discard(std::unique_ptr<Part>& part) {
        Unlist(part.get());
        part.reset();
    }

private:
    std::unique_ptr<OClip> MakeShadowStrip(const OEngine& covered, int width, int height,
                                           int stripX, int stripY, int maskX, int maskY);
};

#pragma once

#include "framework/screen/OEngine.h"

// A dialog: a screen shown modally over the current one, made of a panel
// picture, an optional caption picture and an OK and a Cancel control, with
// Enter and Esc as their keys, a click sound on every control release and a
// drop shadow made at show time from the pixels of the screen it covers.
//
// It reports how it was left through the result it closes with: 0 yes or OK,
// 1 no or Cancel. The screen below hears it in OnChildClosed.
class AFramedWnd : public OEngine {
public:
    // The width of the shadow bands right of and below the panel; a dialog
    // is its panel's size plus this.
    static constexpr int kShadowBand = 5;

    // The controls may be null and set by the subclass's Build.
    AFramedWnd(OWindow* window, int x, int y, int width, int height, OClip* caption,
               OClipButton* okButton, OClipButton* cancelButton);
    ~AFramedWnd() override;

    OClipControl* OnLButtonUp(int x, int y) override;
    int OnKeyDown(int vk, int modifiers) override;
    void OnControlClicked(OClipButton* control) override;
    void ShowModal(ScreenHolder* holder) override;
    void Close(int result) override;

    // Lays the frame out; each dialog overrides it and calls it.
    virtual bool Build();
    virtual void SetCaption(OClip* clip);
    virtual void OnOK();
    virtual void OnCancel();

    OClip* caption = nullptr;
    // Empty until the subclass's Build copies a panel into it.
    OClip* frame = nullptr;
    OClipButton* okButton = nullptr;
    OClipButton* cancelButton = nullptr;
    OClip* bottomShadow = nullptr;
    OClip* rightShadow = nullptr;
    // The rectangle the dialog was constructed with.
    struct BuildRect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    } buildRect;

protected:
    // Deletes a part of the dialog that never made it into the sprite list
    // (the sprite list deletes the others).
    void DeleteUnlisted(OClip* part);

private:
    OClip* MakeShadowStrip(const OEngine& covered, int width, int height, int stripX, int stripY,
                           int maskX, int maskY);
};

#pragma once

#include "game/AFramedWnd.h"

#include <memory>

class AFileView;

// The help: the game's rules as a scrolling rich-text document with pictures,
// read once from the enciphered help file of g_gameFiles when the dialog is
// built, shown from its top at every showing and closed with OK or Enter.
// Esc does not close it; the arrow keys do not scroll it (the page keys do).
class AManualWnd : public AFramedWnd {
public:
    static constexpr int kPanelClip = 0;

    // A help file that is missing or does not decipher shows "Invalid file".
    AManualWnd(OWindow* window, int x, int y, int width, int height,
               std::unique_ptr<OClip> caption = nullptr);
    ~AManualWnd() override;

    bool Build() override;
    void ShowModal(ScreenHolder* holder) override;
    void OnOK() override;
    void OnCancel() override;
    // The document follows a thumb drag and scrolls while an arrow button is held.
    void Tick(int elapsedMs) override;
    OClipControl* OnLButtonDown(int x, int y) override;
    OClipControl* OnLButtonUp(int x, int y) override;
    int OnKeyDown(int vk, int modifiers) override;
    int OnKeyUp(int vk, int modifiers) override;
    void OnControlClicked(OClipButton* control) override;

    std::unique_ptr<AFileView> textView;

private:
    void PlaceOkButton();
};

#pragma once

#include "game/AFramedWnd.h"

#include <memory>

class AClipNum;
class OClipEdit;

// The dialog that ends a game: the final score in digits and, when the score
// earns a place in its mode's top ten, a name entry. OK (or Enter) then
// stores the score under the name and opens the top ten; Esc stores nothing.
// However it is left, the game screen starts a new game afterwards.
class AGameOverWnd : public AFramedWnd {
public:
    static constexpr int kPanelClip = 6;

    AGameOverWnd(OWindow* window, int x, int y, int width, int height);
    ~AGameOverWnd() override;

    // Asks for the new game, then lays out the plain or the name-entry
    // variant for the game screen's score.
    void ShowModal(ScreenHolder* holder) override;
    bool Build() override;
    void OnOK() override;
    void OnCancel() override;
    // Stores the score of a name entry still open, under the name typed so
    // far, as OK would: the window is closing and the score must not go
    // with it. Nothing happens when no name is being asked for.
    void StoreOpenEntry();

    // Frame 0 for a plain game over, frame 1 when a name is asked.
    std::unique_ptr<OClip> picture;
    std::unique_ptr<AClipNum> scoreDisplay;
    // Present exactly while the name-entry variant is shown, with the prompt
    // above it.
    std::unique_ptr<OClipEdit> nameEdit;
    std::unique_ptr<OClip> prompt;

private:
    void ShowPlain(int score);
    void ShowNameEntry(int score);
    // Centred, at the row and in the frame of the variant.
    void PlaceTitle(int y, int titleFrame);
    // Centred, lift pixels above the bottom.
    void PlaceOkButton(int lift);
    void AddPrompt();
    void AddNameEdit();
    void ShowScore(int score, int y);
    // The score line of the typed name into the game screen's table; the
    // name it stores becomes the remembered one.
    void StoreScore();
    void RemoveNameEntry();
    // What a dismissal without a stored score leaves for the game screen.
    void EndGame();
};

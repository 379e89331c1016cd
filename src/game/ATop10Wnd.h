#pragma once

#include "game/AFramedWnd.h"

#include <array>
#include <memory>
#include <string>

class AScrollText;

// The ten best scores of the current mode (game kind and difficulty), with
// OK between two buttons that show only once the mode has a real score: one
// clears the mode's scores after asking, the other sends its best score to
// the score site as a web link and closes the dialog.
class ATop10Wnd : public AFramedWnd {
public:
    static constexpr int kPanelClip = 2;
    static constexpr int kRows = 10;

    ATop10Wnd(OWindow* window, int x, int y, int width, int height);
    ~ATop10Wnd() override;

    void OnControlClicked(OClipButton* control) override;
    // The clear question answered yes clears the mode.
    void OnChildClosed(OEngine* child, int result) override;
    // Pads the mode's list to ten rows, fills them and lets the game screen
    // go on to its new game once the dialog closes.
    void ShowModal(ScreenHolder* holder) override;
    bool Build() override;
    void OnOK() override;
    void OnCancel() override;

    // Writes the rows from the game screen's table and shows the clear and
    // submit buttons only when the mode has a score above 0.
    void FillRows();
    // Removes the mode's records, pads it anew and writes the player-data
    // file at once.
    void ClearCurrentMode();
    // Opens the link that carries the mode's best score (when it has one),
    // then closes the dialog with 0 whatever happened.
    void SubmitScores();
    static std::string EncodeSubmission(const std::string& text);

    std::unique_ptr<OClipButton> submitButton;
    std::unique_ptr<OClipButton> clearButton;
    // Row 0 is the best. Names are shown as typed: never read as markup.
    std::array<std::unique_ptr<AScrollText>, kRows> nameRows;
    std::array<std::unique_ptr<AScrollText>, kRows> scoreRows;

private:
    void BuildRows();
    void WriteRow(int row, const std::string& name, int score);
    // OK centred between the submit and the clear button, or in the dialog.
    void PlaceOkButton(bool betweenButtons);
    std::string CurrentCode() const;
};

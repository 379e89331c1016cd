#pragma once

#include "framework/controls/OClipButton.h"
#include "framework/image/TextStyle.h"

#include <memory>
#include <string>

// The blink clock of the caret, shared by every edit field.
extern int g_caretBlinkTime;
// Restarts the blink clock (test fixtures start from a known phase).
void ResetCaretBlinkTime();

// A one-line text entry: a button whose picture is the field's frame, with a
// text layer showing the visible part of the text and a 2-pixel caret layer
// that blinks while the field has the focus. The text scrolls by whole
// characters; printable ASCII is accepted up to maxLength characters.
class OClipEdit : public OClipButton {
public:
    OClipEdit();
    ~OClipEdit() override;

    bool Load(const char* path) override;
    void CopyFrom(const OClip* source, int flags) override;
    // Blinks the caret; an edit field does not animate.
    void Tick(int elapsedMs) override;
    bool OnMouseMove(int x, int y, bool buttonDown) override;
    bool OnLButtonDown(int x, int y) override;
    int OnKeyDown(int vk, int modifiers) override;
    void OnChar(int ch, int modifiers) override;
    void SetFocus(bool focus) override;

    void InitEditState();
    // Draws the text from firstVisible on into the text layer.
    void RenderText();
    // Moves the caret layer to the caret position.
    void PlaceCaret();
    // Width in pixels of the visible text before the caret.
    int CaretOffset();

    std::string text;
    int caret = 0;
    int maxLength = 255;
    int textX = 0;
    int textY = 0;
    int areaRight = 1;
    int areaBottom = 1;
    TextStyle style;
    std::unique_ptr<OBitmap> textLayer;
    std::unique_ptr<OBitmap> caretLayer;
    bool caretShown = false;
    int firstVisible = 0;

private:
    bool CaretFits();
    // The smallest first visible character for which the text up to the
    // caret fits, then one less: the character before the caret may stand
    // past the right edge.
    int FittingStart();
    void AttachTextLayer();
};

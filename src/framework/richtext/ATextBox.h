#pragma once

#include "framework/image/TextStyle.h"

#include <string>

class AScrollText;
class OClip;
class OClipButton;
class OEngine;

// A rich-text view on a screen with a vertical scroll bar made of sprites: a
// track, an up and a down button, a thumb and an optional frame behind the
// view. The box is not a sprite: it hands its parts to the owner screen,
// which passes it key presses, button presses and releases and its update.
// It scrolls by whole lines, or by pixels in pixel mode.
class ATextBox {
public:
    // The templates are copied; frame may be null. With barBetweenButtons the
    // track runs from the up button's bottom to the down button's top, else
    // the buttons lie over its ends.
    ATextBox(OEngine* owner, int x, int y, int z, int width, const OClip* up, const OClip* down,
             const OClip* thumb, const OClip* bar, const OClip* frame, const std::string& text,
             const TextStyle* style, int mode, bool shadow, int shadowColour, int marginTop,
             int marginLeft, int marginBottom, int marginRight, bool barBetweenButtons);
    virtual ~ATextBox();
    ATextBox(const ATextBox&) = delete;
    ATextBox& operator=(const ATextBox&) = delete;

    // Once per frame: the thumb follows a drag or the position, then
    // auto-scrolling moves on by `step`.
    virtual void Update();
    // Up and down arrows auto-scroll until a key is released; page keys page.
    virtual void OnKeyDown(int vk, int modifiers);
    virtual void OnKeyUp();
    // `control` is what the owner's press went to, whatever it is.
    virtual void OnControlDown(const OClip* control);
    virtual void OnControlUp(const OClip* control);

    // Replaces text and style and scrolls to the top; defined pictures stay.
    void SetText(const std::string& text, const TextStyle* style, int mode, bool shadow,
                 int shadowColour);
    // Clamps the position to the text, places the thumb and redraws the view.
    void ScrollTo(int position);

    bool dragging = false;
    int position = 0;
    OEngine* owner = nullptr;
    int scrollDir = 0; // 0 none, 1 up, 2 down
    int x = 0;
    int y = 0;
    int z = 0;
    int width = 0;
    int height = 0;
    int marginTop = 0;
    int marginLeft = 0;
    int marginBottom = 0;
    int marginRight = 0;
    bool pixelMode = false;
    int step = 5;
    OClipButton* upButton = nullptr;
    OClipButton* downButton = nullptr;
    OClipButton* thumb = nullptr;
    OClip* frame = nullptr;
    OClip* bar = nullptr;
    AScrollText* view = nullptr;

private:
    int TrackTop() const;
    int TrackLength() const;
    // What the position can reach: the text height less the view height
    // (pixel mode) or the lines less those that fit from `from`.
    int ScrollRange(int from) const;
    int Page() const;
    void PlaceThumb(int range);
    // The position the thumb's place inside the track stands for.
    int PositionFromThumb() const;
    void CursorPos(int& mx, int& my) const;
};

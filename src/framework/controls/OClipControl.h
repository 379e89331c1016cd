#pragma once

#include "framework/screen/OClip.h"

// A sprite that takes part in input routing. Its screen hands every mouse
// event to every visible control and key events to the focused ones; each
// control hit-tests itself and picks its own look. Arguments are
// screen-local pixels.
class OClipControl : public OClip {
public:
    OClipControl() = default;

    virtual bool OnMouseMove(int x, int y, bool buttonDown);
    virtual bool OnLButtonDown(int x, int y);
    virtual bool OnLButtonUp(int x, int y);
    virtual int OnKeyDown(int vk, int modifiers);
    virtual void OnChar(int ch, int modifiers);
    virtual void SetFocus(bool focus);

    void ClearFlags();
    // True where the point is outside the current image or on a pixel of its
    // colour key.
    bool IsTransparentAt(int x, int y) const;

    // The left button went down on the control and the screen has not yet
    // handled the release.
    bool pressed = false;
    // The control receives key and character events.
    bool focused = false;
    bool reserved = false;
    // Points on the colour key of the current image do not hit.
    bool pixelHitTest = false;

protected:
    // The sprite's box with inclusive right and bottom edges, image offsets
    // not applied.
    bool InBox(int x, int y) const;
    // The box, the pixel test when set, and visibility when asked for.
    bool Hits(int x, int y, bool needVisible) const;
    // Shows frame 0 of the state unless that state is already shown.
    void ShowState(int state);
};

/*
 * Gives controls event handlers that ignore their input, and the hit test that derived controls
 * build on. Hits tries the box first, then visibility if asked, and reads a pixel only when
 * pixelHitTest is set. ShowState is the shared way to change a look.
 */
#include "framework/controls/OClipControl.h"

bool OClipControl::OnMouseMove(int, int, bool) {
    return false;
}
bool OClipControl::OnLButtonDown(int, int) {
    return false;
}
bool OClipControl::OnLButtonUp(int, int) {
    return false;
}
int OClipControl::OnKeyDown(int, int) {
    return 0;
}
void OClipControl::OnChar(int, int) {}
void OClipControl::SetFocus(bool) {}

void OClipControl::ClearFlags() {
    pressed = false;
    focused = false;
    reserved = false;
    pixelHitTest = false;
}

bool OClipControl::IsTransparentAt(int pointX, int pointY) const {
    const OBitmap* image = layers.empty() ? nullptr : layers[0];
    if (!image)
        return true;
    const double cx = pointX - this->x - image->offsetX;
    const double cy = pointY - this->y - image->offsetY;
    if (cx < 0 || cy < 0 || cx >= image->Width() || cy >= image->Height())
        return true;
    return image->PixelAt(static_cast<int>(cx), static_cast<int>(cy)) == image->colorKey;
}

bool OClipControl::InBox(int pointX, int pointY) const {
    return pointX >= this->x && pointX <= this->x + width && pointY >= this->y &&
           pointY <= this->y + height;
}

bool OClipControl::Hits(int pointX, int pointY, bool needVisible) const {
    if (!InBox(pointX, pointY) || (needVisible && !visible))
        return false;
    // The pixel test also trims the box's inclusive edge: at x 100 and width 50, point 150 lies in
    // the box, but a 50-wide image without offset has no column 50.
    return !pixelHitTest || !IsTransparentAt(pointX, pointY);
}

void OClipControl::ShowState(int state) {
    // Setting the same state again on every mouse move would put an animated look back to frame 0.
    if (currentState != state)
        SetFrame(0, state);
}

// OWindow's full-screen mode: the desktop's own display mode with the
// window's 800 × 600 frame scaled into it and letterboxed, so switching never
// changes the display's resolution and mouse positions still arrive in the
// frame's pixels. Drawing goes on exactly as in a window.

#include "framework/window/OWindow.h"
#include "platform/Display.h"

bool OWindow::EnterFullScreen() {
    if (fullScreen) {
        return true;
    }
    if (!platform::display().setFullScreen(true)) {
        LeaveFullScreen();
        return false;
    }
    fullScreen = true;
    return true;
}

bool OWindow::LeaveFullScreen() {
    fullScreen = false;
    platform::display().setFullScreen(false);
    platform::display().setBounds(x, y, width, height);
    return true;
}

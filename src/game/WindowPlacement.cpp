/*
 * Centres a window on the desktop: 800 by 600 on 1920 by 1080 goes to (560, 240).
 */
#include "game/WindowPlacement.h"

#include "framework/window/OWindow.h"

#include <algorithm>

void CentreOnScreen(OWindow& window, int width, int height) {
    int screenWidth = 0;
    int screenHeight = 0;
    window.GetScreenSize(&screenWidth, &screenHeight);
    // A negative offset, from a window larger than the desktop, becomes 0.
    window.SetPosition(std::max(0, (screenWidth - width) / 2),
                       std::max(0, (screenHeight - height) / 2), width, height);
}

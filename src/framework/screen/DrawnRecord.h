#pragma once

// Where and how a sprite was last drawn, kept inside the sprite for the
// screen's dirty-rectangle redraw. Only the redraw reads it; clearing
// wasVisible makes the sprite dirty at the next redraw.
struct DrawnRecord {
    int lastX = 0;
    int lastY = 0;
    int lastWidth = 0;
    int lastHeight = 0;
    int nextWidth = 0;
    int nextHeight = 0;
    bool wasVisible = false;
    int nextX = 0;
    int nextY = 0;
    int lastFrameKey = 0;
};

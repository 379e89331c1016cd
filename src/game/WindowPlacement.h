#pragma once

class OWindow;

// Moves the window to the middle of the desktop at the given size, halves
// truncated toward zero. On a desktop smaller than the window it stands at
// the left or top edge instead of beyond it: its top edge (the drag band)
// and its window buttons stay where the player can reach them.
void CentreOnScreen(OWindow& window, int width, int height);

#pragma once

// Where the game's controls and dialogs stand in its window, as the game lays
// them out: asked of the game itself, built on the headless platform from the
// same data set, so that a click of the end-to-end tests lands where a player
// would see the control. Client pixels of the 800 x 600 game window.

#include "GameWindow.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace e2e {

struct Point {
    int x = 0;
    int y = 0;
};

// A dialog where it stands and how it looks there over the game screen, as
// the game draws it on the headless platform.
struct DialogLook {
    Area area;
    std::vector<std::uint32_t> pixels;

    // How much of the picture (of the same area) matches the dialog, 0 to 1.
    // Its own pictures match pixel for pixel; texts, drawn with another font
    // on the headless platform, and what shows through it may differ.
    double Match(const std::vector<std::uint32_t>& picture) const;
    // Whether the picture shows the dialog.
    bool ShownIn(const std::vector<std::uint32_t>& picture) const { return Match(picture) >= 0.5; }
};

struct GameLayout {
    // The side panel's buttons.
    Point start, options, top10, pause, help, quit;
    // The kind selector's boxes, in kind order.
    std::array<Point, 4> selector;
    // The score display.
    Area score;
    // The board of the first level at novice of each kind, in kind order (the
    // hexagonal kinds' odd columns stand half a cell lower).
    std::array<Area, 4> board;
    // The dialogs as they stand over the play area, and the controls the
    // tests use.
    DialogLook optionsDialog, helpDialog, top10Dialog, gameOverDialog, restartDialog, clearDialog;
    Point soundCheck, musicCheck, optionsOk, optionsCancel;
    Area soundCheckArea; // the box with its label
    Point top10Clear, clearYes;
};

// A test on the fixture's X server, the pointer away from where the game's
// windows stand, with the game's layout measured.
class XvfbTest : public testing::Test {
protected:
    void SetUp() override;

    const GameLayout* layout = nullptr;
};

// Measured once per test program, on a scratch copy of the data set.
const GameLayout& Layout();

// The area in screen pixels, for a window whose client area starts at origin.
Area OnScreen(const Area& area, const Area& window);
Point OnScreen(const Point& point, const Area& window);

// The pixels of an area of the game window (see Shot).
std::vector<std::uint32_t> InGame(const Area& area);

// A click of the left button at a point of the game window; the pointer then
// leaves the window, so that no picture a test looks at shows it.
bool Click(const Point& point);

// Poll until the dialog shows over the game window, or no longer does.
bool Shows(const DialogLook& dialog);
bool Leaves(const DialogLook& dialog);

} // namespace e2e

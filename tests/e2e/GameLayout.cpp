/*
 * Runs one game on the headless platform, opens its dialogs in turn and records where controls
 * stand and how each dialog looks. The result is measured on first use and then shared by every
 * test of the program. The remaining functions carry those window positions over to the X server's
 * screen, where they click in the real game and compare its pixels with the recorded ones.
 */
#include "GameLayout.h"

#include "boards/LevelParams.h"
#include "framework/controls/ARadioGroup.h"
#include "framework/controls/OClipButton.h"
#include "framework/controls/OClipCheckBox.h"
#include "game/AClearTop10Wnd.h"
#include "game/AGameOverWnd.h"
#include "game/AManualWnd.h"
#include "game/AOptionsWnd.h"
#include "game/ARestartWnd.h"
#include "game/ATop10Wnd.h"
#include "game/BattleField.h"
#include "game/BoardFactory.h"
#include "game/GameGlobals.h"
#include "game/GameScreenLayout.h"
#include "game/ShowDialogs.h"
#include "platform/Keys.h"
#include "support/AppHarness.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace e2e {

namespace {

// The control's point nearest its centre that a click hits (pictures with a
// colour key are hit only on their own pixels), in the window's pixels.
Point PointOn(const OEngine& screen, const OClipControl& control) {
    const int left = static_cast<int>(control.x);
    const int top = static_cast<int>(control.y);
    const int cx = left + control.width / 2;
    const int cy = top + control.height / 2;
    // The centre stands as the answer when no pixel of the control can be hit.
    Point best{screen.x + cx, screen.y + cy};
    int bestDistance = -1;
    for (int y = top; y < top + control.height; ++y) {
        for (int x = left; x < left + control.width; ++x) {
            const int distance = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            // Distances are squared, which keeps their order without a root. A tie goes to the
            // pixel met first, the upper one and then the left one.
            if ((bestDistance < 0 || distance < bestDistance) &&
                (!control.pixelHitTest || !control.IsTransparentAt(x, y))) {
                best = {screen.x + x, screen.y + y};
                bestDistance = distance;
            }
        }
    }
    return best;
}

// A control's position counts from its own window, so the window's is added: a box at 10, 20 in a
// dialog at 200, 150 gives 210, 170.
Area AreaOf(const OEngine& screen, const OClip& clip) {
    return {screen.x + static_cast<int>(clip.x), screen.y + static_cast<int>(clip.y), clip.width,
            clip.height};
}

Point Centre(const OEngine& screen, const OClip& clip) {
    return {screen.x + static_cast<int>(clip.x) + clip.width / 2,
            screen.y + static_cast<int>(clip.y) + clip.height / 2};
}

// The dialog shown last, as the headless display shows it now.
DialogLook LookOf(const gametest::AppHarness& app, const OEngine& dialog) {
    DialogLook look;
    look.area = {dialog.x, dialog.y, dialog.width, dialog.height};
    for (int y = dialog.y; y < dialog.y + dialog.height; ++y) {
        // Row by row from the top left, the order a picture given to Match must have too. Only the
        // low 24 bits are kept, and Match compares whole values, so the picture's top byte has to
        // be zero.
        for (int x = dialog.x; x < dialog.x + dialog.width; ++x)
            look.pixels.push_back(app.display().pixel(x, y) & 0xFFFFFF);
    }
    return look;
}

// Each dialog is measured while it is open and closed by a key before the next one, so that no
// look holds the remains of an earlier dialog.
GameLayout Measure() {
    GameLayout layout;
    gametest::AppHarness app;
    EXPECT_TRUE(app.StartGame());
    app.Tick();
    BattleField& game = app.game();
    layout.start = PointOn(game, *game.startButton);
    layout.options = PointOn(game, *game.optionsButton);
    layout.top10 = PointOn(game, *game.top10Button);
    layout.pause = PointOn(game, *game.pauseButton);
    layout.help = PointOn(game, *game.helpButton);
    layout.quit = PointOn(game, *game.quitButton);
    for (int kind = 0; kind < 4; ++kind)
        layout.selector[kind] = Centre(game, *game.kindSelector->boxes[kind]);
    // The area starts 8 pixels left of and above the score's own position, leaving a margin round
    // the digits.
    layout.score = {layout::kScoreX - 8, layout::kScoreY - 8, 135, 45};
    OConfig config = gametest::ReadGameConfig();
    for (int kind = 0; kind < 4; ++kind) {
        const LevelSetup setup =
            WalkToLevel(LevelParams::Read(config, LevelPrefix(kind, Difficulty::Novice)), 1);
        const bool hexagonal = kind == BoardKind::HoneyComb || kind == BoardKind::HoneyCombEx;
        // The lower columns of a hexagonal board reach half a cell further down: 10 rows of 40
        // pixels take 420, not 400.
        layout.board[kind] = {setup.left, setup.top, setup.width * setup.gridWidth,
                              setup.height * setup.gridHeight +
                                  (hexagonal ? setup.gridHeight / 2 : 0)};
    }

    ShowOptionsWnd();
    layout.optionsDialog = LookOf(app, *g_optionsWnd);
    layout.soundCheck = PointOn(*g_optionsWnd, *g_optionsWnd->soundCheck);
    layout.soundCheckArea = AreaOf(*g_optionsWnd, *g_optionsWnd->soundCheck);
    layout.musicCheck = PointOn(*g_optionsWnd, *g_optionsWnd->musicCheck);
    layout.optionsOk = PointOn(*g_optionsWnd, *g_optionsWnd->okButton);
    layout.optionsCancel = PointOn(*g_optionsWnd, *g_optionsWnd->cancelButton);
    app.Key(platform::vk::Escape);

    ShowManualWnd();
    layout.helpDialog = LookOf(app, *g_manualWnd);
    app.Key(platform::vk::Return);

    ShowTop10Wnd();
    layout.top10Dialog = LookOf(app, *g_top10Wnd);
    layout.top10Clear = PointOn(*g_top10Wnd, *g_top10Wnd->clearButton);
    // Opened while the top 10 dialog still stands, so its look is taken over that dialog, and two
    // Escapes follow, one for each.
    ShowClearTop10Wnd();
    layout.clearDialog = LookOf(app, *g_clearTop10Wnd);
    layout.clearYes = PointOn(*g_clearTop10Wnd, *g_clearTop10Wnd->okButton);
    app.Key(platform::vk::Escape);
    app.Key(platform::vk::Escape);

    ShowRestartWnd();
    layout.restartDialog = LookOf(app, *g_restartWnd);
    app.Key(platform::vk::Escape);

    // A score that earns a place: the variant that asks for a name.
    game.score = 5000;
    ShowGameOverWnd();
    layout.gameOverDialog = LookOf(app, *g_gameOverWnd);
    app.Key(platform::vk::Escape);
    return layout;
}

} // namespace

// The share of equal pixels: 3 of 4 give 0.75, which ShownIn accepts. A picture of another size
// gives 0, as does a dialog without pixels, which would otherwise divide by zero.
double DialogLook::Match(const std::vector<std::uint32_t>& picture) const {
    if (picture.size() != pixels.size() || pixels.empty())
        return 0;
    std::size_t same = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i)
        same += picture[i] == pixels[i];
    return static_cast<double>(same) / static_cast<double>(pixels.size());
}

// The layout is set last: when the display or the pointer fails, it stays null and the test body
// does not run.
void XvfbTest::SetUp() {
    std::string error;
    ASSERT_TRUE(xvfb::useFixtureDisplay(error)) << error;
    ASSERT_TRUE(xvfb::xdotool({"mousemove", "0", "0"}));
    layout = &Layout();
}

// The static object lives until the program ends, so pointers to it stay valid from one test to
// the next.
const GameLayout& Layout() {
    static const GameLayout layout = Measure();
    return layout;
}

// Only the window's origin counts, not its size: 10, 20 in a window at 240, 200 becomes 250, 220.
Area OnScreen(const Area& area, const Area& window) {
    return area.Moved(window.x, window.y);
}

Point OnScreen(const Point& point, const Area& window) {
    return {point.x + window.x, point.y + window.y};
}

std::vector<std::uint32_t> InGame(const Area& area) {
    return Shot(OnScreen(area, GameArea()));
}

// The result is that of the xdotool command and does not tell whether a control reacted; tests see
// that from the screen.
bool Click(const Point& point) {
    const Point at = OnScreen(point, GameArea());
    return xvfb::xdotool({"mousemove", std::to_string(at.x), std::to_string(at.y), "click", "1",
                          "mousemove", "0", "0"});
}

bool Shows(const DialogLook& dialog) {
    return xvfb::waitFor([&] { return dialog.ShownIn(InGame(dialog.area)); });
}

bool Leaves(const DialogLook& dialog) {
    return xvfb::waitFor([&] { return !dialog.ShownIn(InGame(dialog.area)); });
}

} // namespace e2e

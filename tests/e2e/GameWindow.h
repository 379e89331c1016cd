#pragma once

// The real program's window on the private X server, as a player meets it:
// where the intro and the game window stand, waiting for one to show, and
// taking the game from the intro to its game screen and out again with real
// keys. Every wait polls with a generous deadline.

#include "support/AppProcess.h"
#include "support/XvfbSupport.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// The fixture's screen (tests/e2e/xvfb-start).
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // The area of the same size moved by (dx, dy).
    Area Moved(int dx, int dy) const { return {x + dx, y + dy, width, height}; }
};

// The intro, 400 x 400, and the game window, 800 x 600, centred on the screen.
Area IntroArea();
Area GameArea();

// Whether a window of the program stands exactly on the area now.
bool StandsOn(pid_t program, const Area& area);

// Polls until a window of the program stands exactly on the area.
bool WindowShows(pid_t program, const Area& area);

// The area's pixels, rows top to bottom, as 0xRRGGBB.
std::vector<std::uint32_t> Shot(const Area& area);

// Polls until the area has not changed for half a second.
bool Settled(const Area& area);

// Where the program shows its error box (SDL's, from a child process of the
// program), closes it as a player does: the box is given the keyboard focus
// and Return pressed. Where no box can be shown (no fonts for it on the X
// server) the program ends by itself. Polls until the program ends; true
// when it did.
bool ClosesErrorBox(gametest::AppProcess& program);

// The real program, started on the private X server in a folder.
class GameRun {
public:
    explicit GameRun(const std::filesystem::path& folder,
                     const gametest::AppProcess::Environment& environment = {},
                     const gametest::AppProcess::Preparation& prepare = {});

    gametest::AppProcess& process() { return process_; }
    std::string Errors() const { return process_.Errors(); }

    // Polls until the intro shows; false when the program ended first or
    // the deadline passed.
    bool ShowsIntro();
    // From the intro, a key shows the game window.
    bool EntersGame();
    // Alt+F4, then polls until the program ends; true when it ended with 0.
    bool Quits();

private:
    gametest::AppProcess process_;
};

} // namespace e2e

#pragma once

// The real program's window on the private X server, as a player meets it:
// where the intro and the game window stand, waiting for one to show, and
// taking the game from the intro to its game screen and out again with real
// keys. Every wait polls with a generous deadline.

#include "XvfbSupport.h"
#include "game/AppProcess.h"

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

// Whether the game's window stands exactly on the area now.
bool StandsOn(const Area& area);

// Polls until the game's window stands exactly on the area.
bool WindowShows(const Area& area,
                 std::chrono::milliseconds deadline = std::chrono::milliseconds(20000));

// The area's pixels, rows top to bottom, as 0xRRGGBB.
std::vector<std::uint32_t> Shot(const Area& area);

// Polls until the area has not changed for half a second.
bool Settled(const Area& area);

// The class the game's window names itself by; SDL's message boxes name none.
constexpr const char* kMainWindowClass = "OMainWindow";

// The error box the program shows, found by the process that made it.
std::optional<xvfb::WindowInfo> ErrorBoxOf(pid_t pid);

// Polls until the program shows its error box and answers it with Enter,
// sent to the box itself (the keyboard's focus is wherever the pointer is),
// or until the program ends without one where SDL cannot show a box. False
// when neither happens.
bool AnswerErrorBox(gametest::AppProcess& program);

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

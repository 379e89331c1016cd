/*
 * Finds the program's windows by process and place, waits for them to appear or come to rest, and
 * ends the program by key. Both windows are expected at the exact centre of the screen, and the
 * waits poll through xvfb::waitFor.
 */
#include "GameWindow.h"

#include <thread>

namespace e2e {

namespace {

constexpr int kIntroSize = 400;
constexpr int kGameWidth = 800;
constexpr int kGameHeight = 600;

// On a screen 1280 wide, a window of 800 starts at 240.
Area Centred(int width, int height) {
    return {(kScreenWidth - width) / 2, (kScreenHeight - height) / 2, width, height};
}

} // namespace

bool StandsOn(pid_t program, const Area& area) {
    const auto info = xvfb::findWindow(program);
    return info && info->x == area.x && info->y == area.y && info->width == area.width &&
           info->height == area.height;
}

Area IntroArea() {
    return Centred(kIntroSize, kIntroSize);
}

Area GameArea() {
    return Centred(kGameWidth, kGameHeight);
}

bool WindowShows(pid_t program, const Area& area) {
    return xvfb::waitFor([&] { return StandsOn(program, area); });
}

std::vector<std::uint32_t> Shot(const Area& area) {
    return xvfb::screenshot(area.x, area.y, area.width, area.height);
}

bool Settled(const Area& area) {
    std::vector<std::uint32_t> last;
    int still = 0;
    return xvfb::waitFor(
        [&] {
            std::vector<std::uint32_t> shot = Shot(area);
            // Five equal comparisons in a row are needed, thus six equal shots over at least half
            // a second; one changed pixel starts the count again.
            still = shot == last ? still + 1 : 0;
            last = std::move(shot);
            if (still < 5)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return still >= 5;
        },
        std::chrono::seconds(60));
}

namespace {

// The error box: a window of a process the program started.
std::optional<xvfb::WindowInfo> ErrorBox(const gametest::AppProcess& program) {
    for (pid_t member : program.Group()) {
        // The program's own window must not be taken for the box.
        if (member == program.Pid())
            continue;
        if (auto box = xvfb::findWindow(member))
            return box;
    }
    return std::nullopt;
}

} // namespace

bool ClosesErrorBox(gametest::AppProcess& program) {
    std::optional<xvfb::WindowInfo> box;
    // The box is kept from inside the condition. The wait's result is not used, as the program's
    // end decides the outcome.
    xvfb::waitFor([&] { return program.Ended() || (box = ErrorBox(program)).has_value(); });
    if (box && !program.Ended())
        xvfb::xdotool({"windowfocus", "--sync", std::to_string(box->id), "key", "Return"});
    return program.WaitForEnd();
}

GameRun::GameRun(const std::filesystem::path& folder,
                 const gametest::AppProcess::Environment& environment,
                 const gametest::AppProcess::Preparation& prepare)
    : process_(folder, gametest::AppProcess::Screen::Inherited, environment, prepare) {}

bool GameRun::ShowsIntro() {
    // An early end stops the wait at once, and the second check turns it into a failure.
    return xvfb::waitFor(
               [&] { return process_.Ended() || StandsOn(process_.Pid(), IntroArea()); }) &&
           !process_.Ended();
}

bool GameRun::EntersGame() {
    return xvfb::xdotool({"key", "space"}) && WindowShows(process_.Pid(), GameArea());
}

bool GameRun::Quits() {
    // The order matters: the exit code is read only once the program has ended.
    return xvfb::xdotool({"key", "alt+F4"}) && process_.WaitForEnd() && process_.ExitCode() == 0;
}

} // namespace e2e

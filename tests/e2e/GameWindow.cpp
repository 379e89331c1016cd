#include "GameWindow.h"

#include <thread>

namespace e2e {

namespace {

constexpr int kIntroSize = 400;
constexpr int kGameWidth = 800;
constexpr int kGameHeight = 600;
constexpr const char* kTitle = "Lumavale";

Area Centred(int width, int height) {
    return {(kScreenWidth - width) / 2, (kScreenHeight - height) / 2, width, height};
}

} // namespace

bool StandsOn(const Area& area) {
    const auto info = xvfb::findWindow(kTitle);
    return info && info->x == area.x && info->y == area.y && info->width == area.width &&
           info->height == area.height;
}

Area IntroArea() {
    return Centred(kIntroSize, kIntroSize);
}

Area GameArea() {
    return Centred(kGameWidth, kGameHeight);
}

bool WindowShows(const Area& area, std::chrono::milliseconds deadline) {
    return xvfb::waitFor([&] { return StandsOn(area); }, deadline);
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
            still = shot == last ? still + 1 : 0;
            last = std::move(shot);
            if (still < 5)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return still >= 5;
        },
        std::chrono::seconds(60));
}

std::optional<xvfb::WindowInfo> ErrorBoxOf(pid_t pid) {
    for (const xvfb::WindowInfo& window : xvfb::windowsOfProcess(pid)) {
        if (window.wmClass != kMainWindowClass)
            return window;
    }
    return std::nullopt;
}

bool AnswerErrorBox(gametest::AppProcess& program) {
    std::optional<xvfb::WindowInfo> box;
    if (!xvfb::waitFor([&] {
            box = ErrorBoxOf(program.Pid());
            return box || program.Ended();
        }))
        return false;
    return !box || xvfb::xdotool({"key", "--window", std::to_string(box->id), "Return"});
}

GameRun::GameRun(const std::filesystem::path& folder,
                 const gametest::AppProcess::Environment& environment,
                 const gametest::AppProcess::Preparation& prepare)
    : process_(folder, gametest::AppProcess::Screen::Inherited, environment, prepare) {}

bool GameRun::ShowsIntro() {
    return xvfb::waitFor([&] { return process_.Ended() || StandsOn(IntroArea()); }) &&
           !process_.Ended();
}

bool GameRun::EntersGame() {
    return xvfb::xdotool({"key", "space"}) && WindowShows(GameArea());
}

bool GameRun::Quits() {
    return xvfb::xdotool({"key", "alt+F4"}) && process_.WaitForEnd() && process_.ExitCode() == 0;
}

} // namespace e2e

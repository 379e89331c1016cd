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

GameRun::GameRun(const std::filesystem::path& folder)
    : process_(folder, gametest::AppProcess::Screen::Inherited) {}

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

// The real shell. Message boxes are SDL's; where there is no display to show
// one on (no DISPLAY or WAYLAND_DISPLAY, or SDL's dummy or offscreen video
// driver asked for), the message goes to stderr instead, so a headless run
// reports its fatal errors too. Links go to SDL_OpenURL, which hands the
// target to the desktop's opener as one argument and never through a shell.

#include "platform/sdl/SdlShell.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

bool displayAvailable() {
    if (const char* driver = std::getenv("SDL_VIDEODRIVER")) {
        if (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) {
            return false;
        }
    }
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

class SdlShell final : public Shell {
public:
    int messageBox(const std::string& caption, const std::string& text) override {
        if (!displayAvailable() || SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(),
                                                            text.c_str(), nullptr) != 0) {
            std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ",
                         text.c_str());
            std::fflush(stderr);
        }
        return 1;
    }

    bool openLink(const std::string& target) override { return SDL_OpenURL(target.c_str()) == 0; }

    [[noreturn]] void exit(int code) override { std::exit(code); }
};

} // namespace

std::unique_ptr<Shell> makeSdlShell() {
    return std::make_unique<SdlShell>();
}

} // namespace platform

// The real shell. Every message box's text also goes to stderr, so a failure
// is never silent where no one sees the box; the box itself is SDL's, shown
// only where there is a display to show it on (DISPLAY or WAYLAND_DISPLAY set,
// and not SDL's dummy or offscreen video driver). Links go to SDL_OpenURL, which hands the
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
        std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ",
                     text.c_str());
        std::fflush(stderr);
        if (displayAvailable())
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr);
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

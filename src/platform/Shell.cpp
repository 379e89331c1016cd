#include "platform/Shell.h"

#include "platform/Installed.h"
#include "platform/sdl/SdlShell.h"

namespace platform {

namespace {
Installed<Shell> installed{&makeSdlShell};
}

Shell& shell() {
    return installed.get();
}

void installShell(std::unique_ptr<Shell> shell) {
    installed.install(std::move(shell));
}

} // namespace platform

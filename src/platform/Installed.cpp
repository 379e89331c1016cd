/*
 * Names the service that has no backend on stderr, then aborts, which runs no static destructors
 * and no atexit handlers.
 */
#include "platform/Installed.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

void failUninstalled(const char* service) {
    std::fprintf(stderr,
                 "lumavale: no %s backend is installed. The program's entry installs the "
                 "desktop backends with platform::installDesktopPlatform(); tests install the "
                 "headless ones with platform::HeadlessPlatform::install().\n",
                 service);
    std::abort();
}

} // namespace platform

/*
 * Keeps the installed desktop shell in one slot that installShell fills and shell() reads.
 */
#include "platform/Shell.h"

#include "platform/Installed.h"

namespace platform {

namespace {
Installed<Shell> installed{"shell"};
}

Shell& shell() {
    return installed.get();
}

void installShell(std::shared_ptr<Shell> shell) {
    installed.install(std::move(shell));
}

} // namespace platform

// The test shell: nothing is shown, nothing is opened, the process is not
// ended; everything asked is recorded.

#include "platform/headless/HeadlessShell.h"

namespace platform {

int HeadlessShell::messageBox(const std::string& caption, const std::string& text) {
    boxes_.push_back({caption, text});
    return 1;
}

bool HeadlessShell::openLink(const std::string& target) {
    links_.push_back(target);
    return openLinkResult_;
}

void HeadlessShell::exit(int code) {
    throw Exit{code};
}

} // namespace platform

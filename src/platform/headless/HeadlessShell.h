#pragma once

#include "platform/Shell.h"

#include <string>
#include <vector>

namespace platform {

// A shell that records: message boxes return at once, links are logged, and
// ending the process throws `HeadlessShell::Exit` for the test to catch.
class HeadlessShell final : public Shell {
public:
    struct Box {
        std::string caption;
        std::string text;
    };

    struct Exit {
        int code = 0;
    };

    const std::vector<Box>& boxes() const { return boxes_; }
    const std::vector<std::string>& links() const { return links_; }
    void setOpenLinkResult(bool result) { openLinkResult_ = result; }

    int messageBox(const std::string& caption, const std::string& text) override;
    bool openLink(const std::string& target) override;
    [[noreturn]] void exit(int code) override;

private:
    std::vector<Box> boxes_;
    std::vector<std::string> links_;
    bool openLinkResult_ = true;
};

} // namespace platform

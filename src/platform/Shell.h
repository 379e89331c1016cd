#pragma once

#include <memory>
#include <string>

namespace platform {

// What the game asks of the desktop besides its window: a modal message, a
// link opened in the user's browser, and the end of the process.
class Shell {
public:
    virtual ~Shell() = default;

    // Shows the text with an OK button and returns when the user has closed
    // it; the result is 1 (OK).
    virtual int messageBox(const std::string& caption, const std::string& text) = 0;
    // Opens a web link or a file with the desktop's handler for it; true when
    // it was handed over.
    virtual bool openLink(const std::string& target) = 0;
    // Ends the process with the exit code.
    [[noreturn]] virtual void exit(int code) = 0;
};

// The installed shell; asking before one was installed ends the process with a message.
Shell& shell();
void installShell(std::shared_ptr<Shell> shell);

} // namespace platform

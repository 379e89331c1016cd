/*
 * Formats a message into a fixed stack buffer for the platform's modal box, and hands links to the
 * desktop.
 */
#include "framework/window/ErrorBox.h"

#include "platform/Shell.h"

#include <cstdarg>
#include <cstdio>

int ErrorBox(const char* format, ...) {
    char message[1024] = {};
    // A null format still shows the box, with an empty text.
    if (format != nullptr) {
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(message, sizeof message, format, arguments);
        va_end(arguments);
    }
    return platform::shell().messageBox("", message);
}

bool ShellOpen(const char* target) {
    return target != nullptr && platform::shell().openLink(target);
}

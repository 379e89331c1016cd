#pragma once

// A modal message for fatal resource errors: the arguments are formatted with
// printf's rules, cut at 1023 characters, and shown without a caption with an
// OK button. Returns 1 once the user has closed it. The callers then end the
// process with exit code 255 through platform::shell().exit.
int ErrorBox(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Opens a web link or a file in the desktop's handler for it (the user's
// browser for a link); never through a command shell. True when handed over.
bool ShellOpen(const char* target);

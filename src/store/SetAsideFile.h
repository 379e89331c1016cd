#pragma once

#include <string>

// The names a file is set aside under, first to last: "<path>.bad", then
// "<path>.bad.1" … "<path>.bad.999".
std::string SetAsideName(const std::string& path, int number);
constexpr int kSetAsideNames = 1000;

// Moves the file at path to the first of its set-aside names that nothing
// holds, so that a file the program cannot use is kept for the player while a
// new one takes its place. A name that exists, whatever it is, is never
// replaced, even when another copy of the program takes it at the same
// moment. True with the name it now has in kept; false when it could not be
// moved, with why in reason, the file then still at path.
bool SetAsideFile(const std::string& path, std::string& kept, std::string& reason);

#include "store/SetAsideFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A rename that fails on a name that exists instead of replacing it. Where
// the filesystem cannot rename so, a second link to the file followed by the
// removal of the first does the same; should the removal fail, the file
// stands under both names and is kept all the same.
bool MoveWithoutReplacing(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (link(from.c_str(), to.c_str()) != 0)
        return false;
    unlink(from.c_str());
    return true;
}

} // namespace

std::string SetAsideName(const std::string& path, int number) {
    return number == 0 ? path + ".bad" : path + ".bad." + std::to_string(number);
}

bool SetAsideFile(const std::string& path, std::string& kept, std::string& reason) {
    for (int number = 0; number < kSetAsideNames; ++number) {
        const std::string name = SetAsideName(path, number);
        if (MoveWithoutReplacing(path, name)) {
            kept = name;
            return true;
        }
        if (errno != EEXIST) {
            reason = std::strerror(errno);
            return false;
        }
    }
    reason = "every name up to " + SetAsideName(path, kSetAsideNames - 1) + " is taken";
    return false;
}

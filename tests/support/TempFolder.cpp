/*
 * Gives a test a uniquely named working folder and takes it away again when the object dies.
 */
#include "support/TempFolder.h"

#include <cerrno>
#include <stdlib.h>
#include <string>
#include <system_error>

namespace test_support {

TempFolder::TempFolder() : previous_(std::filesystem::current_path()) {
    std::string pattern = std::filesystem::temp_directory_path() / "lumavale-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    // mkdtemp has replaced the six X characters in place, so pattern now holds the real name.
    path_ = pattern;
    std::filesystem::current_path(path_);
}

TempFolder::~TempFolder() {
    // Errors go here instead of being thrown, since an exception leaving a destructor ends the
    // program.
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

} // namespace test_support

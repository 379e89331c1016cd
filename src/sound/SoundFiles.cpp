/*
 * Reads a whole file into memory, or only tests that it opens, once the path is known to name a
 * regular file.
 */
#include "sound/SoundFiles.h"

#include <filesystem>
#include <fstream>

namespace {

// A folder opens for reading on Linux and reports a size; only regular files count.
bool isRegularFile(const char* path) {
    // With an error code passed, a failed lookup gives false instead of throwing.
    std::error_code error;
    return path && std::filesystem::is_regular_file(path, error);
}

} // namespace

bool ReadWholeFile(const char* path, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    if (!isRegularFile(path))
        return false;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return false;
    const std::streamoff size = file.tellg();
    if (size < 0)
        return false;
    bytes.resize(static_cast<std::size_t>(size));
    file.seekg(0);
    // A short read empties bytes, so a failed call leaves no partial content behind.
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) {
        bytes.clear();
        return false;
    }
    return true;
}

bool CanReadFile(const char* path) {
    return isRegularFile(path) && std::ifstream(path, std::ios::binary).good();
}

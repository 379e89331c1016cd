#pragma once

#include <filesystem>

namespace test_support {

// A fresh folder under the system's temporary folder that the test runs in:
// the working folder moves into it on construction and back on destruction,
// and the folder is removed with everything in it. Tests that write relative
// paths ("wav/", "music/", "lumavale.dat") never meet each other's files.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

} // namespace test_support

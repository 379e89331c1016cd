#include "data/DataFiles.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <string>

using namespace datatest;
namespace fs = std::filesystem;

namespace {

std::map<std::string, std::vector<std::uint8_t>> ReadTree(const fs::path& root) {
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] = ReadBytes(entry.path());
    }
    return files;
}

// Two runs of the builder give the same bytes as the build's own run: no
// clocks, no unseeded randomness, no order that depends on threads.
TEST(Reproducible, TheBuilderWritesIdenticalFilesEveryTime) {
    const fs::path out = fs::current_path() / "rebuilt";
    fs::remove_all(out);
    fs::create_directories(out);
    const std::string command = std::string("\"") + LUMAVALE_DATA_TOOL + "\" \"" +
                                LUMAVALE_DATA_SOURCE + "\" \"" + out.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The game's folder also holds the game and what it writes; compare
    // what the builder makes.
    const auto rebuilt = ReadTree(out);
    ASSERT_GT(rebuilt.size(), 100u);
    for (const auto& [name, bytes] : rebuilt)
        EXPECT_TRUE(ReadBytes(GameDir() / name) == bytes) << name << " differs";
    fs::remove_all(out);
}

} // namespace

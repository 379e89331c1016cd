/*
 * Checks that SetAsideFile moves a file to the first free name among player.dat.bad,
 * player.dat.bad.1, player.dat.bad.2 and so on, never replacing what is there, and that it gives a
 * reason when it cannot. On success kept receives the new name; on failure the tests look at
 * reason instead. Paths are relative, so each test creates its TempFolder before touching any file
 * and keeps it alive to the end.
 */
#include "store/SetAsideFile.h"

#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Whatever already holds a set-aside name stays as it was, and the file goes
// to the first name that nothing holds.
TEST(SetAsideFile, TakesTheFirstNameNothingHoldsAndReplacesNone) {
    struct Case {
        const char* name;
        // Runs inside the case's new folder, before player.dat is written, to fill some of the
        // names.
        std::function<void()> occupy;
        const char* expected;
    };
    // A name counts as held whatever kind of entry has it, even a link whose target does not
    // exist. The search takes the first gap rather than the number after the highest: with .bad
    // and .bad.2 present, the file goes to .bad.1.
    const Case cases[] = {
        {"nothing set aside yet", [] {}, "player.dat.bad"},
        {"an earlier damaged file", [] { WriteBytes("player.dat.bad", "earlier"); },
         "player.dat.bad.1"},
        {"a folder under the first name",
         [] {
             fs::create_directory("player.dat.bad");
             WriteBytes("player.dat.bad/inside", "inside");
         },
         "player.dat.bad.1"},
        {"a link to nowhere, then two files",
         [] {
             fs::create_symlink("nowhere", "player.dat.bad");
             WriteBytes("player.dat.bad.1", "first");
             WriteBytes("player.dat.bad.2", "second");
         },
         "player.dat.bad.3"},
        {"a gap after the first name",
         [] {
             WriteBytes("player.dat.bad", "earlier");
             WriteBytes("player.dat.bad.2", "later");
         },
         "player.dat.bad.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test_support::TempFolder folder;
        c.occupy();
        // Records the files the case made, including those inside folders, before player.dat
        // exists; the damaged file is meant to move and must not be in the list.
        std::vector<std::pair<fs::path, std::string>> before;
        for (const auto& entry : fs::recursive_directory_iterator(".")) {
            if (entry.is_regular_file())
                before.emplace_back(entry.path(), ReadBytes(entry.path()));
        }
        WriteBytes("player.dat", "damaged");

        std::string kept;
        std::string reason;
        ASSERT_TRUE(SetAsideFile("player.dat", kept, reason)) << reason;

        EXPECT_EQ(kept, c.expected);
        EXPECT_EQ(ReadBytes(kept), "damaged");
        // symlink_status does not follow links, so this also fails if a dangling link was left
        // under the old name.
        EXPECT_FALSE(fs::exists(fs::symlink_status("player.dat")));
        for (const auto& [path, bytes] : before)
            EXPECT_EQ(ReadBytes(path), bytes) << path;
    }
}

TEST(SetAsideFile, TwoDamagedFilesInTurnAreBothKept) {
    const test_support::TempFolder folder;
    std::string kept;
    std::string reason;
    WriteBytes("player.dat", "first");
    ASSERT_TRUE(SetAsideFile("player.dat", kept, reason)) << reason;
    // The same name is used again, as when a newly saved file is damaged too; the earlier copy
    // must keep its place and the second take the next number.
    WriteBytes("player.dat", "second");
    ASSERT_TRUE(SetAsideFile("player.dat", kept, reason)) << reason;

    EXPECT_EQ(ReadBytes("player.dat.bad"), "first");
    EXPECT_EQ(ReadBytes("player.dat.bad.1"), "second");
}

TEST(SetAsideFile, WhenEveryNameIsTakenTheFileStaysWhereItIs) {
    const test_support::TempFolder folder;
    // Each file holds its own number, so the loop at the end notices an overwritten or swapped
    // one.
    for (int number = 0; number < kSetAsideNames; ++number)
        WriteBytes(SetAsideName("player.dat", number), std::to_string(number));
    WriteBytes("player.dat", "damaged");

    std::string kept;
    std::string reason;
    EXPECT_FALSE(SetAsideFile("player.dat", kept, reason));

    // The last name is spelled out here, so this text has to stay in step with kSetAsideNames.
    EXPECT_EQ(reason, "every name up to player.dat.bad.999 is taken");
    // With no name free, the damaged file must neither be lost nor replace an earlier one.
    EXPECT_EQ(ReadBytes("player.dat"), "damaged");
    for (int number = 0; number < kSetAsideNames; ++number)
        EXPECT_EQ(ReadBytes(SetAsideName("player.dat", number)), std::to_string(number));
}

TEST(SetAsideFile, AMissingFileSaysWhy) {
    const test_support::TempFolder folder;
    std::string kept;
    std::string reason;
    EXPECT_FALSE(SetAsideFile("player.dat", kept, reason));
    EXPECT_EQ(reason, "No such file or directory");
    // A failed move must not leave an empty file behind under the first name, where it would block
    // that name for the next one.
    EXPECT_FALSE(fs::exists("player.dat.bad"));
}

} // namespace

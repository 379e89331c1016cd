/*
 * Checks the rules for reading a data file whole: only a regular file within the caller's byte cap
 * is accepted, and a refusal must neither wait nor use much memory. The plain cases write small
 * files under relative names and read them back, while the oversized and pipe cases go through
 * helpers that report how the read went. The last test covers the switch of the current folder to
 * the program's own.
 */
#include "platform/Files.h"

#include "support/OversizedFiles.h"
#include "support/PipeReads.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void WriteFile(const std::string& path, const std::string& text) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // bytes are in the file before the test reads it.
    std::ofstream(path, std::ios::binary) << text;
}

TEST(Files, AFileUpToTheCapIsReadWhole) {
    const test_support::TempFolder folder;
    WriteFile("five", "12345");
    WriteFile("empty", "");
    // Starts with a stale byte, so a read that appended instead of replacing would show up.
    Bytes bytes{9};
    ASSERT_TRUE(platform::ReadWholeFile("five", 5, bytes));
    EXPECT_EQ(bytes, (Bytes{'1', '2', '3', '4', '5'}));
    // An empty file is a success with no bytes. A refusal leaves the vector empty too, so only the
    // return value tells them apart.
    ASSERT_TRUE(platform::ReadWholeFile("empty", 5, bytes));
    EXPECT_TRUE(bytes.empty());
    // Five bytes against a cap of 4: refused, and the bytes of the earlier read are not left
    // behind.
    EXPECT_FALSE(platform::ReadWholeFile("five", 4, bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST(Files, OnlyRegularFilesAreRead) {
    const test_support::TempFolder folder;
    WriteFile("plain", "x");
    std::filesystem::create_directory("folder");
    std::filesystem::create_symlink("plain", "link");
    // A link is judged by what it points to, and a null path is refused like a missing file.
    const struct {
        const char* path;
        bool readable;
    } cases[] = {
        {"plain", true},    {"link", true},       {"folder", false},
        {"missing", false}, {"/dev/null", false}, {nullptr, false},
    };
    for (const auto& c : cases) {
        // Filled beforehand, so that finding it empty proves the refused read cleared it.
        Bytes bytes{1};
        EXPECT_EQ(platform::ReadWholeFile(c.path, 100, bytes), c.readable)
            << (c.path ? c.path : "null");
        EXPECT_EQ(bytes.empty(), !c.readable);
    }
}

TEST(Files, AFileOverTheCapIsRefusedWithoutBeingRead) {
    const test_support::TempFolder folder;
    // 64 << 20 is 67,108,864 bytes, or 64 MiB.
    constexpr std::uint64_t kCap = 64 << 20;
    const auto reads = test_support::ReadOversizedFiles(kCap, [](const char* path) {
        Bytes bytes;
        return platform::ReadWholeFile(path, kCap, bytes);
    });
    for (const auto& read : reads) {
        // The result and the memory figure mean something only for a read that finished, so this
        // check ends the test.
        ASSERT_TRUE(read.outcome.finished) << read.file;
        EXPECT_FALSE(read.outcome.result) << read.file;
        EXPECT_TRUE(test_support::TookLittleMemory(read)) << read.file << ": " << read.extraBytes;
    }
}

// A pipe in place of a data file would hold the game in open() until
// something wrote to it, with no window and deaf to SIGTERM.
TEST(Files, APipeIsRefusedWithoutWaitingForAWriter) {
    const test_support::TempFolder folder;
    const test_support::PipeRead read = test_support::ReadFromPipe("pipe", [] {
        Bytes bytes;
        return platform::ReadWholeFile("pipe", 100, bytes);
    });
    EXPECT_TRUE(read.returned) << "the reader waited on the pipe";
    EXPECT_FALSE(read.result);
}

// Started as build/game/lumavale from anywhere, the game's files are those
// beside the program.
TEST(Files, TheProgramsFolderBecomesTheCurrentFolder) {
    const test_support::TempFolder folder;
    // The link names the running test program whatever the current folder is, so the expected
    // folder does not depend on the call being tested.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
    ASSERT_TRUE(platform::enterProgramFolder());
    EXPECT_EQ(std::filesystem::current_path(), program.parent_path());
}

} // namespace

#include "store/EncryptedTextFile.h"

#include "support/FileSizeLimit.h"
#include "support/OpenRefusals.h"
#include "support/OversizedFiles.h"
#include "support/PipeReads.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kKey = "12345678";

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The temporary files of saves of path lying beside it.
std::vector<std::string> TemporariesOf(const std::string& path) {
    const fs::path file(path);
    const std::string prefix = file.filename().string() + ".tmp-";
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0)
            found.push_back(name);
    }
    return found;
}

std::string Hex(const char* text) {
    std::string bytes;
    for (const char* p = text; p[0] && p[1]; p += 2)
        bytes += static_cast<char>(std::stoi(std::string(p, 2), nullptr, 16));
    return bytes;
}

// Every test works in a folder of its own: tests of one program run in
// parallel in one working folder.
class EncryptedFile : public testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::absolute(std::string("encrypted_") +
                               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directory(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Path(const char* name) const { return (folder_ / name).string(); }

    // Loads path and tells whether it loaded; a refused file must leave the
    // text as it was.
    bool Loads(const std::string& path, std::string* loaded = nullptr) {
        std::string text = "unchanged";
        const bool ok = LoadEncryptedFile(path.c_str(), text, kKey, 8);
        if (!ok) {
            EXPECT_EQ(text, "unchanged") << path;
        }
        if (loaded)
            *loaded = text;
        return ok;
    }

    fs::path folder_;
};

} // namespace

TEST_F(EncryptedFile, RoundTripKeepsEveryByte) {
    std::string random(10000, '\0');
    unsigned state = 1;
    for (char& c : random) {
        state = state * 214013 + 2531011;
        c = static_cast<char>(state >> 16);
    }
    const std::string texts[] = {"", "a", "12345678", std::string("nul\0inside\0", 11), random};
    for (const std::string& text : texts) {
        const std::string path = Path("round.dat");
        ASSERT_TRUE(SaveEncryptedFile(path.c_str(), text, kKey, 8));
        EXPECT_EQ(fs::file_size(path), text.size() - text.size() % 8 + 12);
        std::string loaded;
        EXPECT_TRUE(Loads(path, &loaded));
        EXPECT_EQ(loaded, text);
    }
}

// The bytes come from tests/store/des_reference.py (zero filler, bit-by-bit CRC).
TEST_F(EncryptedFile, MatchesTheReferenceBytes) {
    const std::string expected = Hex("37B2B0B87FECE1AB32D7C979");
    const std::string path = Path("known.dat");
    ASSERT_TRUE(SaveEncryptedFile(path.c_str(), "a=5\n", kKey, 8));
    EXPECT_EQ(ReadBytes(path), expected);

    std::string text;
    EXPECT_TRUE(DecodeEncryptedText(expected, text, kKey, 8));
    EXPECT_EQ(text, "a=5\n");
}

TEST_F(EncryptedFile, SavingAgainReplacesTheFileAndLeavesNoTemporary) {
    const std::string path = Path("player.dat");
    ASSERT_TRUE(SaveEncryptedFile(path.c_str(), "old", kKey, 8));
    ASSERT_TRUE(SaveEncryptedFile(path.c_str(), "new text", kKey, 8));
    std::string loaded;
    EXPECT_TRUE(Loads(path, &loaded));
    EXPECT_EQ(loaded, "new text");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(EncryptedFile, EveryFlippedBitIsRefused) {
    const std::string path = Path("flip.dat");
    ASSERT_TRUE(SaveEncryptedFile(path.c_str(), "Game = {\n\tOptions = {\n\t\tSound=1\n", kKey, 8));
    const std::string good = ReadBytes(path);
    for (std::size_t byte = 0; byte < good.size(); ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string bad = good;
            bad[byte] = static_cast<char>(bad[byte] ^ (1 << bit));
            WriteBytes(path, bad);
            EXPECT_FALSE(Loads(path)) << "byte " << byte << " bit " << bit;
        }
    }
}

TEST_F(EncryptedFile, TruncatedExtendedAndTinyFilesAreRefused) {
    const std::string path = Path("cut.dat");
    ASSERT_TRUE(SaveEncryptedFile(path.c_str(), "a text of some twenty bytes", kKey, 8));
    const std::string good = ReadBytes(path);
    for (std::size_t length = 0; length < good.size(); ++length) {
        WriteBytes(path, good.substr(0, length));
        EXPECT_FALSE(Loads(path)) << length << " bytes";
    }
    WriteBytes(path, good + "x");
    EXPECT_FALSE(Loads(path));
    WriteBytes(path, "abc");
    EXPECT_FALSE(Loads(path));
    WriteBytes(path, "");
    EXPECT_FALSE(Loads(path));
    EXPECT_FALSE(Loads(Path("missing.dat")));
    EXPECT_FALSE(Loads(folder_.string()));
}

// Below one cipher block nothing is deciphered, and the CRC of nothing is 0.
TEST_F(EncryptedFile, ShortFileWithZeroCheckValueIsTheEmptyText) {
    const std::string path = Path("zero.dat");
    for (const std::size_t length : {4u, 11u}) {
        WriteBytes(path, std::string(length, '\0'));
        std::string loaded;
        EXPECT_TRUE(Loads(path, &loaded)) << length;
        EXPECT_EQ(loaded, "");
    }
}

TEST_F(EncryptedFile, FileOverTheCapIsRefusedWithoutBeingRead) {
    const auto reads = test_support::ReadOversizedFiles(kMaxTextFileBytes, [](const char* path) {
        std::string text;
        return LoadEncryptedFile(path, text, kKey, 8);
    });
    for (const auto& read : reads) {
        ASSERT_TRUE(read.outcome.finished) << read.file;
        EXPECT_FALSE(read.outcome.result) << read.file;
        EXPECT_TRUE(test_support::TookLittleMemory(read)) << read.file << ": " << read.extraBytes;
    }
}

TEST_F(EncryptedFile, WrongOrShortKeyIsRefused) {
    const std::string path = Path("key.dat");
    ASSERT_TRUE(SaveEncryptedFile(path.c_str(), "secret", kKey, 8));
    std::string text = "unchanged";
    EXPECT_FALSE(LoadEncryptedFile(path.c_str(), text, "87654321", 8));
    EXPECT_FALSE(LoadEncryptedFile(path.c_str(), text, "1234567", 7));
    EXPECT_EQ(text, "unchanged");

    const std::string other = Path("short.dat");
    EXPECT_FALSE(SaveEncryptedFile(other.c_str(), "x", "1234567", 7));
    EXPECT_FALSE(fs::exists(other));
}

// Saves 64 KiB of text over path in a child process whose files may not grow
// past 1 KiB, which holds even for root, unlike a read-only folder. The limit
// raises a signal that ends the process mid-write, like a kill; ignored, the
// write fails instead, like a full disk. Returns the child's wait status.
int SaveOverTheSizeLimit(const std::string& path, bool killed) {
    const pid_t child = fork();
    if (child == 0) {
        if (!killed)
            std::signal(SIGXFSZ, SIG_IGN);
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        const rlimit limit{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool saved = SaveEncryptedFile(path.c_str(), std::string(65536, 'x'), kKey, 8);
        _exit(saved ? 11 : 10);
    }
    int status = -1;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    return status;
}

// The disk filling up mid-save.
TEST_F(EncryptedFile, FailedWriteLeavesThePreviousFile) {
    const std::string path = Path("player.dat");
    ASSERT_TRUE(SaveEncryptedFile(path.c_str(), "previous", kKey, 8));

    const int status = SaveOverTheSizeLimit(path, false);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 10) << "the save must report the failed write";

    std::string loaded;
    EXPECT_TRUE(Loads(path, &loaded));
    EXPECT_EQ(loaded, "previous");
    EXPECT_TRUE(TemporariesOf(path).empty());
}

// A save killed in the middle leaves its temporary file; the next start
// removes it and finds the previous file.
TEST_F(EncryptedFile, TemporaryOfAKilledSaveIsRemovedAtTheNextStart) {
    const std::string path = Path("player.dat");
    ASSERT_TRUE(SaveEncryptedFile(path.c_str(), "previous", kKey, 8));

    ASSERT_TRUE(WIFSIGNALED(SaveOverTheSizeLimit(path, true))) << "the save was to be killed";
    ASSERT_EQ(TemporariesOf(path).size(), 1u);

    EXPECT_TRUE(RemoveStaleSaveTemp(path.c_str()));
    EXPECT_TRUE(TemporariesOf(path).empty());
    std::string loaded;
    EXPECT_TRUE(Loads(path, &loaded));
    EXPECT_EQ(loaded, "previous");
    EXPECT_TRUE(RemoveStaleSaveTemp(path.c_str())) << "nothing to remove is no failure";
    EXPECT_TRUE(RemoveStaleSaveTemp(Path("never_saved.dat").c_str()));
    EXPECT_TRUE(RemoveStaleSaveTemp(Path("no/such/folder.dat").c_str()));

    fs::create_directory(path + ".tmp-1-1");
    EXPECT_FALSE(RemoveStaleSaveTemp(path.c_str())) << "a folder is not a save's leftover";
    EXPECT_TRUE(fs::is_directory(path + ".tmp-1-1"));
    EXPECT_FALSE(RemoveStaleSaveTemp(nullptr));
}

// Another copy of the game may be saving the same file right now: its
// temporary file stays, unless it is far older than any save takes.
TEST_F(EncryptedFile, OnlyTemporariesOfEndedOrAncientSavesAreStale) {
    const std::string path = Path("player.dat");
    const std::string running = path + ".tmp-" + std::to_string(getpid()) + "-7";
    const std::string ancient = path + ".tmp-" + std::to_string(getpid()) + "-8";
    const std::string unnamed = path + ".tmp-x";
    for (const std::string& name : {running, ancient, unnamed})
        WriteBytes(name, "half a save");
    const timespec anHourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, ancient.c_str(), anHourAgo, 0), 0);
    WriteBytes(path + ".tmp", "not a temporary of this game's saves");

    EXPECT_TRUE(RemoveStaleSaveTemp(path.c_str()));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_FALSE(fs::exists(ancient));
    EXPECT_TRUE(fs::exists(unnamed)) << "no process number: a save whose end cannot be told";
    EXPECT_TRUE(fs::exists(path + ".tmp"));
}

// Two copies of the game quitting together: every save succeeds, the file
// holds one of the last ones whole, and no temporary file is left.
TEST_F(EncryptedFile, SavesOfOneFileAtOnceAllSucceed) {
    const std::string path = Path("player.dat");
    constexpr int kSavers = 6;
    constexpr int kSaves = 40;
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> savers;
    for (int saver = 0; saver < kSavers; ++saver) {
        const pid_t child = fork();
        if (child == 0) {
            close(start[1]);
            char go = 0;
            const bool started = read(start[0], &go, 1) == 0;
            int failed = 0;
            for (int save = 0; started && save < kSaves; ++save) {
                const std::string text = std::to_string(saver) + " " + std::to_string(save);
                failed += SaveEncryptedFile(path.c_str(), text, kKey, 8) ? 0 : 1;
            }
            _exit(started ? failed : 100);
        }
        savers.push_back(child);
    }
    close(start[0]);
    close(start[1]); // every saver starts at once
    for (const pid_t child : savers) {
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "saves that failed";
    }
    std::string loaded;
    ASSERT_TRUE(Loads(path, &loaded));
    EXPECT_EQ(loaded.substr(loaded.find(' ') + 1), std::to_string(kSaves - 1)) << loaded;
    EXPECT_TRUE(TemporariesOf(path).empty());
}

// A player's file kept elsewhere and linked into the game's folder stays
// linked: the save replaces the file the links name, through any chain.
TEST_F(EncryptedFile, ASaveThroughLinksReplacesTheFileTheyName) {
    fs::create_directory(Path("elsewhere"));
    const std::string file = Path("elsewhere/player.dat");
    ASSERT_TRUE(SaveEncryptedFile(file.c_str(), "before", kKey, 8));
    fs::create_symlink("elsewhere/player.dat", Path("middle.dat"));
    const std::string link = Path("player.dat");
    fs::create_symlink(Path("middle.dat"), link);

    ASSERT_TRUE(SaveEncryptedFile(link.c_str(), "after", kKey, 8));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_symlink(Path("middle.dat")));
    std::string loaded;
    EXPECT_TRUE(Loads(file, &loaded));
    EXPECT_EQ(loaded, "after");
    EXPECT_TRUE(TemporariesOf(link).empty());
    EXPECT_TRUE(TemporariesOf(file).empty());

    // A killed save through the link is cleaned up where it was made.
    ASSERT_TRUE(WIFSIGNALED(SaveOverTheSizeLimit(link, true)));
    ASSERT_EQ(TemporariesOf(file).size(), 1u);
    EXPECT_TRUE(RemoveStaleSaveTemp(link.c_str()));
    EXPECT_TRUE(TemporariesOf(file).empty());
}

TEST_F(EncryptedFile, ALinkToNoFileYetGetsItsFileAndALoopOfLinksFails) {
    const std::string link = Path("player.dat");
    fs::create_symlink("first.dat", link);
    ASSERT_TRUE(SaveEncryptedFile(link.c_str(), "first", kKey, 8));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(Loads(Path("first.dat")));

    fs::create_symlink("loop_b.dat", Path("loop_a.dat"));
    fs::create_symlink("loop_a.dat", Path("loop_b.dat"));
    EXPECT_FALSE(SaveEncryptedFile(Path("loop_a.dat").c_str(), "x", kKey, 8));
    EXPECT_FALSE(RemoveStaleSaveTemp(Path("loop_a.dat").c_str()));
    EXPECT_TRUE(fs::is_symlink(Path("loop_a.dat")));
}

TEST_F(EncryptedFile, UnwritableTargetsFailCleanly) {
    EXPECT_FALSE(SaveEncryptedFile(Path("no/such/folder.dat").c_str(), "x", kKey, 8));

    const std::string folderTarget = Path("is_a_folder");
    fs::create_directory(folderTarget);
    fs::create_directory(folderTarget + "/inside");
    EXPECT_FALSE(SaveEncryptedFile(folderTarget.c_str(), "x", kKey, 8));
    EXPECT_TRUE(fs::is_directory(folderTarget + "/inside"));
    EXPECT_TRUE(TemporariesOf(folderTarget).empty());
}

// A name like a temporary one, even a link to another file, is never
// written through: each save makes a new file of its own.
TEST_F(EncryptedFile, NoSaveWritesThroughANameItDidNotMake) {
    const std::string path = Path("player.dat");
    const std::string bystander = Path("bystander");
    WriteBytes(bystander, "keep me");
    fs::create_symlink(bystander, path + ".tmp");
    fs::create_symlink(bystander, path + ".tmp-" + std::to_string(getpid()) + "-0");
    ASSERT_TRUE(SaveEncryptedFile(path.c_str(), "saved", kKey, 8));
    EXPECT_EQ(ReadBytes(bystander), "keep me");
    std::string loaded;
    EXPECT_TRUE(Loads(path, &loaded));
    EXPECT_EQ(loaded, "saved");
}

// A pipe in place of the file would hold the game in open() until something
// wrote to it.
TEST_F(EncryptedFile, APipeIsRefusedWithoutWaitingForAWriter) {
    const std::string path = Path("pipe.dat");
    const test_support::PipeRead read = test_support::ReadFromPipe(path, [&] {
        std::string text;
        return LoadEncryptedFile(path.c_str(), text, kKey, 8);
    });
    EXPECT_TRUE(read.returned) << "the reader waited on the pipe";
    EXPECT_FALSE(read.result);
}

// What a reader finds tells its caller what to do with the file: nothing is
// there, something is there that cannot be opened or read (to be left
// alone), or a file was read whose bytes are no such file (to be set aside).
TEST_F(EncryptedFile, AReadSaysWhetherTheFileIsMissingUnreadableOrDamaged) {
    const std::string good = Path("good.dat");
    ASSERT_TRUE(SaveEncryptedFile(good.c_str(), "player", kKey, 8));
    std::string flipped = ReadBytes(good);
    flipped[3] = static_cast<char>(flipped[3] ^ 0x10);
    WriteBytes(Path("flipped.dat"), flipped);
    WriteBytes(Path("tiny.dat"), "ab");
    WriteBytes(Path("ragged.dat"), ReadBytes(good) + "x");
    WriteBytes(Path("huge.dat"), "");
    fs::resize_file(Path("huge.dat"), kMaxTextFileBytes + 1);
    fs::create_directory(Path("folder.dat"));
    ASSERT_EQ(mkfifo(Path("pipe.dat").c_str(), 0600), 0);
    WriteBytes(Path("private.dat"), ReadBytes(good));
    fs::permissions(Path("private.dat"), fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(folder_, fs::perms::all);
    fs::create_symlink("nowhere.dat", Path("dangling.dat"));

    enum class Refusal { None, OrdinaryUser, NoDescriptor };
    struct Case {
        const char* file;
        Refusal refusal;
        EncryptedFileState state;
        const char* reason;
    };
    const Case cases[] = {
        {"good.dat", Refusal::None, EncryptedFileState::Loaded, ""},
        {"none.dat", Refusal::None, EncryptedFileState::Missing, "No such file or directory"},
        {"dangling.dat", Refusal::None, EncryptedFileState::Missing, "No such file or directory"},
        {"flipped.dat", Refusal::None, EncryptedFileState::Damaged, "check value"},
        {"tiny.dat", Refusal::None, EncryptedFileState::Damaged, "check value"},
        {"ragged.dat", Refusal::None, EncryptedFileState::Damaged, "check value"},
        {"huge.dat", Refusal::None, EncryptedFileState::Damaged, "far larger"},
        {"folder.dat", Refusal::None, EncryptedFileState::Unreadable, "not a regular file"},
        {"pipe.dat", Refusal::None, EncryptedFileState::Unreadable, "not a regular file"},
        {"private.dat", Refusal::OrdinaryUser, EncryptedFileState::Unreadable, "Permission denied"},
        {"good.dat", Refusal::NoDescriptor, EncryptedFileState::Unreadable, "Too many open files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ", expecting " + c.reason);
        std::string text = "unchanged";
        std::optional<test_support::OrdinaryUserAccess> ordinaryUser;
        std::optional<test_support::NoFreeDescriptor> noDescriptor;
        if (c.refusal == Refusal::OrdinaryUser)
            ordinaryUser.emplace();
        if (c.refusal == Refusal::NoDescriptor)
            noDescriptor.emplace();
        const EncryptedFileRead read = ReadEncryptedFile(Path(c.file).c_str(), text, kKey, 8);
        ordinaryUser.reset();
        noDescriptor.reset();
        EXPECT_EQ(read.state, c.state);
        EXPECT_NE(read.reason.find(c.reason), std::string::npos) << read.reason;
        EXPECT_EQ(text, c.state == EncryptedFileState::Loaded ? "player" : "unchanged");
    }
}

// A failed save says why, for the message that reports it.
TEST_F(EncryptedFile, AFailedSaveLeavesTheReasonInErrno) {
    const std::string path = Path("missing-folder/player.dat");
    errno = 0;
    EXPECT_FALSE(SaveEncryptedFile(path.c_str(), "x", kKey, 8));
    EXPECT_EQ(errno, ENOENT);

    const std::string file = Path("full.dat");
    const test_support::FileSizeLimit fullDisk(4);
    errno = 0;
    EXPECT_FALSE(SaveEncryptedFile(file.c_str(), std::string(1000, 'x'), kKey, 8));
    EXPECT_EQ(errno, EFBIG);
    EXPECT_TRUE(TemporariesOf(file).empty());
}

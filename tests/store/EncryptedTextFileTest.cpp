#include "store/EncryptedTextFile.h"

#include "support/OversizedFiles.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

// A save killed in the middle leaves its temporary file; the next start
// removes it and finds the previous file.
TEST_F(EncryptedFile, TemporaryOfAKilledSaveIsRemovedAtTheNextStart) {
    const std::string path = Path("player.dat");
    ASSERT_TRUE(SaveEncryptedFile(path.c_str(), "previous", kKey, 8));

    ASSERT_TRUE(WIFSIGNALED(SaveOverTheSizeLimit(path, true))) << "the save was to be killed";
    ASSERT_TRUE(fs::exists(path + ".tmp"));

    EXPECT_TRUE(RemoveStaleSaveTemp(path.c_str()));
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    std::string loaded;
    EXPECT_TRUE(Loads(path, &loaded));
    EXPECT_EQ(loaded, "previous");
    EXPECT_TRUE(RemoveStaleSaveTemp(path.c_str())) << "nothing to remove is no failure";
    EXPECT_TRUE(RemoveStaleSaveTemp(Path("never_saved.dat").c_str()));

    fs::create_directory(path + ".tmp");
    EXPECT_FALSE(RemoveStaleSaveTemp(path.c_str())) << "a folder is not a save's leftover";
    EXPECT_FALSE(RemoveStaleSaveTemp(nullptr));
}

TEST_F(EncryptedFile, UnwritableTargetsFailCleanly) {
    EXPECT_FALSE(SaveEncryptedFile(Path("no/such/folder.dat").c_str(), "x", kKey, 8));

    const std::string folderTarget = Path("is_a_folder");
    fs::create_directory(folderTarget);
    fs::create_directory(folderTarget + "/inside");
    EXPECT_FALSE(SaveEncryptedFile(folderTarget.c_str(), "x", kKey, 8));
    EXPECT_TRUE(fs::is_directory(folderTarget + "/inside"));
    EXPECT_FALSE(fs::exists(folderTarget + ".tmp"));
}

// A leftover temporary name, even a link to another file, is replaced and
// never written through.
TEST_F(EncryptedFile, LeftoverTemporaryIsReplaced) {
    const std::string path = Path("player.dat");
    const std::string bystander = Path("bystander");
    WriteBytes(bystander, "keep me");
    fs::create_symlink(bystander, path + ".tmp");
    ASSERT_TRUE(SaveEncryptedFile(path.c_str(), "saved", kKey, 8));
    EXPECT_EQ(ReadBytes(bystander), "keep me");
    std::string loaded;
    EXPECT_TRUE(Loads(path, &loaded));
    EXPECT_EQ(loaded, "saved");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

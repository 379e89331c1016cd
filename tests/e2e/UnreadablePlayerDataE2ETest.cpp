// The real program on a player-data file it cannot use: nothing the player
// had is destroyed. Damaged content is kept under a name nothing holds; a
// file the game may not read, cannot open for want of descriptors, or cannot
// keep aside is left as it is, and no save of the run goes over it; every
// message on the standard error stream says what is true.

#include "GameLayout.h"
#include "GameWindow.h"
#include "game/GameFiles.h"
#include "game/GameScreenSupport.h"
#include "store/EncryptedTextFile.h"
#include "store/OConfig.h"
#include "store/SetAsideFile.h"
#include "support/AppProcess.h"
#include "support/AppScratchDir.h"
#include "support/FileBytes.h"
#include "support/XvfbSupport.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitizedBuild = true;
#else
constexpr bool kSanitizedBuild = false;
#endif
#else
constexpr bool kSanitizedBuild = false;
#endif

namespace fs = std::filesystem;
using e2e::GameRun;
using gametest::AppProcess;
using gametest::ScratchGameDir;
using namespace std::chrono_literals;

const GameFiles kFiles;
const char kScoreLine[] = "16-12-126\tAda\t201\t900";
const char kLeftAlone[] = "the game runs on the defaults and saves nothing over it.\n";
const char kDamaged[] = "Lumavale: lumavale.dat is damaged (its check value does not match)";

using test_support::ReadFileBytes;
using test_support::WriteFileBytes;

// The player's file: options, Ada's scores and a running game.
std::string PlayerData() {
    std::string bytes;
    EXPECT_TRUE(EncodeEncryptedText(gametest::PlayerDataWithSavedGame(1).SaveToText(),
                                    kFiles.playerDataKey.c_str(), 8, bytes));
    return bytes;
}

// The player's file with one byte changed: each number a file of its own.
std::string Damaged(int number) {
    std::string bytes = PlayerData();
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ (0x10 + number));
    return bytes;
}

// Whether the file is one the game can load, and holds Ada's scores.
bool HoldsTheScores(const fs::path& path) {
    std::string text;
    OConfig data;
    return DecodeEncryptedText(ReadFileBytes(path), text, kFiles.playerDataKey.c_str(), 8) &&
           data.LoadFromString(text) == 0 &&
           data.GetString("Game.Scores.Table", "").find(kScoreLine) != std::string::npos;
}

// Whether the file is one the game saved from its defaults: it loads, with
// no scores and the window mode every save writes.
bool SavedDefaults(const fs::path& path) {
    std::string text;
    OConfig data;
    return DecodeEncryptedText(ReadFileBytes(path), text, kFiles.playerDataKey.c_str(), 8) &&
           data.LoadFromString(text) == 0 && data.values.count("Game.Options.WindowMode") &&
           data.GetString("Game.Scores.Table", "x").empty();
}

bool HoldsTemporaryFiles(const fs::path& folder) {
    const std::string prefix = kFiles.playerDataFile + ".tmp-";
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

// The program run as the player runs it: its intro, then Alt+F4. What it
// said on its standard error stream.
std::string PlayAndQuit(const fs::path& folder, const AppProcess::Preparation& prepare = {}) {
    GameRun run(folder, {}, prepare);
    EXPECT_TRUE(run.ShowsIntro()) << "exit code " << run.process().ExitCode() << "; "
                                  << run.Errors();
    EXPECT_TRUE(run.Quits()) << "exit code " << run.process().ExitCode() << "; " << run.Errors();
    return run.Errors();
}

class ProgramOnUnusablePlayerData : public e2e::XvfbTest {
protected:
    fs::path dat() const { return dir.path() / kFiles.playerDataFile; }
    fs::path Named(const std::string& name) const { return dir.path() / name; }

    ScratchGameDir dir;
};

// Each damaged file of each start is kept, and what held a set-aside name
// before (a folder here) keeps it.
TEST_F(ProgramOnUnusablePlayerData, DamagedFilesAreEachKeptUnderANameNothingHeld) {
    fs::create_directory(Named("lumavale.dat.bad"));
    WriteFileBytes(Named("lumavale.dat.bad/notes"), "mine");
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        WriteFileBytes(dat(), Damaged(start));
        const std::string kept = "lumavale.dat.bad." + std::to_string(start);

        const std::string errors = PlayAndQuit(dir.path());

        EXPECT_EQ(errors, std::string(kDamaged) + "; it is kept as " + kept +
                              " and the game starts from the defaults.\n");
        EXPECT_TRUE(SavedDefaults(dat()));
    }
    EXPECT_EQ(ReadFileBytes(Named("lumavale.dat.bad/notes")), "mine");
    EXPECT_EQ(ReadFileBytes(Named("lumavale.dat.bad.1")), Damaged(1));
    EXPECT_EQ(ReadFileBytes(Named("lumavale.dat.bad.2")), Damaged(2));
}

// Every set-aside name is taken: the damaged file stays where it is, and
// neither the start nor the end of the game writes over it.
TEST_F(ProgramOnUnusablePlayerData, DamagedContentThatCannotBeKeptIsNeverSavedOver) {
    for (int number = 0; number < kSetAsideNames; ++number)
        WriteFileBytes(Named(SetAsideName(kFiles.playerDataFile, number)), "taken");
    WriteFileBytes(dat(), Damaged(1));

    const std::string errors = PlayAndQuit(dir.path());

    EXPECT_EQ(errors, std::string(kDamaged) +
                          " and could not be kept under another name (every name up to "
                          "lumavale.dat.bad.999 is taken); " +
                          kLeftAlone);
    EXPECT_EQ(ReadFileBytes(dat()), Damaged(1));
    EXPECT_EQ(ReadFileBytes(Named("lumavale.dat.bad")), "taken");
    EXPECT_FALSE(HoldsTemporaryFiles(dir.path()));
}

// The game run by a user who may not read the player's file (root's, for
// its owner only): tests run as root, whom no permission stops, so the child
// takes the identity of "nobody" before it becomes the program. The file is
// left as it is, and its owner's next start finds every score.
TEST_F(ProgramOnUnusablePlayerData, AFileTheUserMayNotReadIsLeftAsItIs) {
    const std::string before = PlayerData();
    WriteFileBytes(dat(), before);
    fs::permissions(dat(), fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(dir.path(), fs::perms::all);
    constexpr uid_t kNobody = 65534;

    const std::string errors = PlayAndQuit(dir.path(), [] {
        if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
            setresuid(kNobody, kNobody, kNobody) != 0)
            _exit(122);
    });

    EXPECT_EQ(errors, std::string("Lumavale: lumavale.dat could not be read (Permission "
                                  "denied); ") +
                          kLeftAlone);
    EXPECT_EQ(ReadFileBytes(dat()), before);
    EXPECT_FALSE(fs::exists(Named("lumavale.dat.bad")));

    EXPECT_EQ(PlayAndQuit(dir.path()), "");
    EXPECT_TRUE(HoldsTheScores(dat()));
}

// The game started with almost no file descriptors: whichever open fails
// first, the player's file or the data set's, the player's file keeps every
// score and is never set aside; at some limit it is the player's file that
// cannot be opened, and the game says so.
TEST_F(ProgramOnUnusablePlayerData, NoFreeDescriptorNeverCostsTheScores) {
    bool refused = false;
    for (rlim_t limit = 3; limit <= 8; ++limit) {
        SCOPED_TRACE("open files at most " + std::to_string(limit));
        WriteFileBytes(dat(), PlayerData());
        AppProcess program(dir.path(), AppProcess::Screen::Dummy, {}, [limit] {
            const rlimit few{limit, limit};
            setrlimit(RLIMIT_NOFILE, &few);
        });
        ASSERT_TRUE(xvfb::waitFor(
            [&] { return program.Ended() || gametest::ProgramCatches(program.Pid(), SIGHUP); },
            60s));
        if (!program.Ended()) {
            ASSERT_TRUE(kill(program.Pid(), SIGTERM) == 0 && program.WaitForEnd(60s));
        }
        const std::string errors = program.Errors();
        refused = refused || errors.find("Lumavale: lumavale.dat could not be read (Too many "
                                         "open files); " +
                                         std::string(kLeftAlone)) != std::string::npos;
        EXPECT_TRUE(HoldsTheScores(dat())) << errors;
        EXPECT_FALSE(fs::exists(Named("lumavale.dat.bad"))) << errors;
        EXPECT_EQ(errors.find("previous file is kept"), std::string::npos) << errors;
    }
    // In a sanitizer build, the limit at which the player's file is the first
    // open to fail is also where the sanitizer's own checks run out of
    // descriptors (they test memory through a pipe) and end the program with
    // a report of their own, so only the file's safety is asked there.
    if (!kSanitizedBuild) {
        EXPECT_TRUE(refused) << "no limit let the game start but not open the player's file";
    }
}

// A small filesystem of its own for the game's folder, read-only or full;
// the data set stays where it is, linked.
class OwnFilesystem {
public:
    explicit OwnFilesystem(const fs::path& scratch) : mount_(scratch / "own") {
        fs::create_directory(mount_);
        const std::string size =
            "size=" + std::to_string(fs::file_size(LUMAVALE_PROGRAM) + (256 << 10));
        mounted_ = ::mount("lumavale-test", mount_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                           size.c_str()) == 0;
        if (!mounted_)
            return;
        for (const char* entry : {"clp", "music", "wav", "lumavale.cfg", "help.dat"})
            fs::create_symlink(scratch / entry, mount_ / entry);
        fs::create_symlink(scratch / "stderr.txt", mount_ / "stderr.txt");
        AppProcess::PlaceProgram(mount_);
    }
    ~OwnFilesystem() {
        if (mounted_)
            umount2(mount_.c_str(), MNT_DETACH);
    }
    OwnFilesystem(const OwnFilesystem&) = delete;
    OwnFilesystem& operator=(const OwnFilesystem&) = delete;

    bool Mounted() const { return mounted_; }
    const fs::path& path() const { return mount_; }

    bool MakeReadOnly() {
        return ::mount(nullptr, mount_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    void FillUp() {
        std::ofstream filler(mount_ / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())).flush()) {
        }
    }

private:
    fs::path mount_;
    bool mounted_ = false;
};

// Where no file can be written, the messages never claim a previous file that
// is not there, and a damaged file is left as it is.
TEST_F(ProgramOnUnusablePlayerData, WhereNothingCanBeWrittenTheMessagesSayWhatIsTrue) {
    struct Case {
        const char* name;
        bool damaged;
        bool readOnly;
        std::string expected;
        const char* kept;
    };
    const std::string noEarlier = "Lumavale: could not save lumavale.dat (%); there is no "
                                  "earlier file.\n";
    const auto unsaved = [&](const char* reason) {
        std::string line = noEarlier;
        line.replace(line.find('%'), 1, reason);
        return line + line;
    };
    const Case cases[] = {
        {"read-only, no file", false, true, unsaved("Read-only file system"), nullptr},
        {"read-only, damaged file", true, true,
         std::string(kDamaged) +
             " and could not be kept under another name (Read-only file system); " + kLeftAlone,
         "lumavale.dat"},
        {"full, no file", false, false, unsaved("No space left on device"), nullptr},
        {"full, damaged file", true, false,
         std::string(kDamaged) +
             "; it is kept as lumavale.dat.bad and the game starts from the defaults.\n" +
             unsaved("No space left on device"),
         "lumavale.dat.bad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnFilesystem own(dir.path());
        if (!own.Mounted())
            GTEST_SKIP() << "no small filesystem can be mounted here: " << std::strerror(errno);
        if (c.damaged)
            WriteFileBytes(own.path() / kFiles.playerDataFile, Damaged(1));
        if (c.readOnly)
            ASSERT_TRUE(own.MakeReadOnly()) << std::strerror(errno);
        else
            own.FillUp();

        const std::string errors = PlayAndQuit(own.path());

        EXPECT_EQ(errors, c.expected);
        if (c.kept) {
            EXPECT_EQ(ReadFileBytes(own.path() / c.kept), Damaged(1));
        }
        EXPECT_EQ(fs::exists(own.path() / kFiles.playerDataFile), c.readOnly && c.damaged);
        EXPECT_FALSE(HoldsTemporaryFiles(own.path()));
    }
}

} // namespace

// A player-data file the game cannot use is never destroyed. Damaged content
// is kept under a name nothing holds; a file that cannot be opened or read,
// or damaged content that cannot be kept, is left alone: the game runs on
// the defaults and saves nothing over it until it ends. Every message says
// what is true. Each case is checked by reading the folder back.

#include "GameScreenSupport.h"
#include "game/BattleField.h"
#include "game/PlayerDataFile.h"
#include "store/EncryptedTextFile.h"
#include "store/SetAsideFile.h"
#include "store/TScoresTable.h"
#include "support/AppHarness.h"
#include "support/FileSizeLimit.h"
#include "support/OpenRefusals.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace gametest {
namespace {

namespace fs = std::filesystem;

constexpr char kFile[] = "lumavale.dat";
constexpr char kLeftAlone[] = "the game runs on the defaults and saves nothing over it.\n";

// A good file with the player's scores, its bytes changed in the middle.
std::string DamagedFile(const AppHarness& app) {
    OConfig data = PlayerDataWithSavedGame(2);
    WritePlayerData(data);
    std::string bytes = app.dir().Read(kFile);
    bytes[bytes.size() / 2] ^= 0x5A;
    return bytes;
}

// The standard error stream while the object lives, through a pipe: unlike
// a file, a pipe takes the messages even while the test limits the size of
// the files the process writes. The messages fit in the pipe's buffer.
class StderrPipe {
public:
    StderrPipe() {
        EXPECT_EQ(pipe(ends_), 0);
        previous_ = dup(STDERR_FILENO);
        dup2(ends_[1], STDERR_FILENO);
        close(ends_[1]);
    }
    ~StderrPipe() { close(ends_[0]); }
    StderrPipe(const StderrPipe&) = delete;
    StderrPipe& operator=(const StderrPipe&) = delete;

    // Puts the stream back and returns what came through.
    std::string Take() {
        std::fflush(stderr);
        dup2(previous_, STDERR_FILENO);
        close(previous_);
        std::string text;
        char chunk[4096];
        for (ssize_t got; (got = read(ends_[0], chunk, sizeof chunk)) > 0;)
            text.append(chunk, static_cast<std::size_t>(got));
        return text;
    }

private:
    int ends_[2] = {-1, -1};
    int previous_ = -1;
};

// The game started on the folder as it is, a turn played and quit with
// Alt+F4: whether it showed a new player's scores and name, and what it
// wrote on the standard error stream.
struct GameRunOutcome {
    bool defaults = false;
    std::string errors;
};

GameRunOutcome PlayAndQuit(AppHarness& app) {
    StderrPipe errors;
    GameRunOutcome run;
    const bool started = app.StartGame();
    if (started) {
        app.Tick();
        run.defaults = app.game().scores.records.empty() && app.game().playerName.empty();
        app.Shutdown();
    }
    run.errors = errors.Take();
    EXPECT_TRUE(started) << run.errors;
    return run;
}

TEST(UnreadablePlayerData, DamagedContentGoesToTheFirstUnusedNameAndReplacesNothing) {
    struct Case {
        const char* name;
        std::function<void(const AppHarness&)> occupy;
        const char* kept;
        // What stood under the first name before, which must stay.
        const char* occupant;
        const char* occupantBytes;
    };
    const Case cases[] = {
        {"nothing set aside yet", [](const AppHarness&) {}, "lumavale.dat.bad", nullptr, nullptr},
        {"a folder named lumavale.dat.bad",
         [](const AppHarness& app) {
             fs::create_directory(app.dir().path() / "lumavale.dat.bad");
             app.dir().Write("lumavale.dat.bad/notes", "mine");
         },
         "lumavale.dat.bad.1", "lumavale.dat.bad/notes", "mine"},
        {"an earlier damaged file",
         [](const AppHarness& app) { app.dir().Write("lumavale.dat.bad", "earlier"); },
         "lumavale.dat.bad.1", "lumavale.dat.bad", "earlier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness app;
        const std::string damaged = DamagedFile(app);
        app.dir().Write(kFile, damaged);
        c.occupy(app);

        const GameRunOutcome run = PlayAndQuit(app);

        EXPECT_TRUE(run.defaults);
        EXPECT_EQ(app.dir().Read(c.kept), damaged);
        if (std::string(c.kept) != "lumavale.dat.bad") {
            EXPECT_EQ(app.dir().Read(fs::is_directory("lumavale.dat.bad") ? "lumavale.dat.bad/notes"
                                                                          : "lumavale.dat.bad"),
                      fs::is_directory("lumavale.dat.bad") ? "mine" : "earlier");
        }
        EXPECT_EQ(run.errors,
                  "Lumavale: lumavale.dat is damaged (its check value does not match); it "
                  "is kept as " +
                      std::string(c.kept) + " and the game starts from the defaults.\n");
        OConfig file;
        ASSERT_TRUE(ReadPlayerData(file)) << "the game saves its defaults and goes on saving";
        EXPECT_EQ(file.GetString("Game.Scores.Table", "x"), "");
    }
}

// Every name a damaged file could be kept under is taken: the file stays
// where it is, and the game, which runs on the defaults, never replaces it,
// neither at its start nor when it ends.
TEST(UnreadablePlayerData, DamagedContentThatCannotBeKeptIsNeverSavedOver) {
    AppHarness app;
    const std::string damaged = DamagedFile(app);
    app.dir().Write(kFile, damaged);
    for (int number = 0; number < kSetAsideNames; ++number)
        app.dir().Write(SetAsideName(kFile, number), "taken");

    const GameRunOutcome run = PlayAndQuit(app);

    EXPECT_TRUE(run.defaults);
    EXPECT_EQ(app.dir().Read(kFile), damaged);
    EXPECT_EQ(run.errors, "Lumavale: lumavale.dat is damaged (its check value does not match) and "
                          "could not be kept under another name (every name up to "
                          "lumavale.dat.bad.999 is taken); " +
                              std::string(kLeftAlone));
}

// Something in the file's place that is no file: it is never read, moved or
// replaced.
TEST(UnreadablePlayerData, AFolderOrAPipeInTheFilesPlaceIsLeftAlone) {
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "a pipe" : "a folder");
        AppHarness app;
        const fs::path place = app.dir().path() / kFile;
        if (pipe) {
            ASSERT_EQ(mkfifo(place.c_str(), 0600), 0);
        } else {
            fs::create_directory(place);
            app.dir().Write("lumavale.dat/notes", "mine");
        }

        const GameRunOutcome run = PlayAndQuit(app);

        EXPECT_TRUE(run.defaults);
        EXPECT_EQ(run.errors, "Lumavale: lumavale.dat could not be read (not a regular file); " +
                                  std::string(kLeftAlone));
        if (pipe) {
            EXPECT_TRUE(fs::is_fifo(place));
        } else {
            EXPECT_EQ(app.dir().Read("lumavale.dat/notes"), "mine");
        }
        EXPECT_FALSE(fs::exists(fs::symlink_status(app.dir().path() / "lumavale.dat.bad")));
    }
}

// A good file that cannot be opened at the moment of the start, for want of
// permission or of a free descriptor: it keeps every byte, is not read again
// once it could be, and no save of the run goes over it.
TEST(UnreadablePlayerData, AFileThatCannotBeOpenedIsLeftAloneForTheWholeRun) {
    enum class Refusal { Permission, Descriptors };
    struct Case {
        Refusal refusal;
        const char* reason;
    };
    for (const Case& c : {Case{Refusal::Permission, "Permission denied"},
                          Case{Refusal::Descriptors, "Too many open files"}}) {
        SCOPED_TRACE(c.reason);
        ScratchGameDir dir;
        OConfig data = PlayerDataWithSavedGame(2);
        WritePlayerData(data);
        const std::string before = dir.Read(kFile);
        fs::permissions(kFile, fs::perms::owner_read | fs::perms::owner_write);
        fs::permissions(dir.path(), fs::perms::all);

        OConfig store;
        const std::string path = kFile;
        PlayerDataFile file(store, path);
        PlayerOptions options;
        TScoresTable scores;
        StderrPipe stderrPipe;
        {
            std::optional<test_support::OrdinaryUserAccess> ordinaryUser;
            std::optional<test_support::NoFreeDescriptor> noDescriptor;
            if (c.refusal == Refusal::Permission)
                ordinaryUser.emplace();
            else
                noDescriptor.emplace();
            EXPECT_FALSE(file.Load(options, scores));
        }
        options.playerName = "Changed";
        const bool saved = file.Save(options, scores);
        const bool reloaded = file.Load(options, scores);
        const std::string errors = stderrPipe.Take();

        EXPECT_FALSE(saved);
        EXPECT_FALSE(reloaded);
        EXPECT_TRUE(scores.records.empty());
        EXPECT_EQ(dir.Read(kFile), before);
        EXPECT_FALSE(fs::exists("lumavale.dat.bad"));
        EXPECT_EQ(errors, "Lumavale: lumavale.dat could not be read (" + std::string(c.reason) +
                              "); " + kLeftAlone);
    }
}

// A save that fails says the previous file is kept only when there is one.
TEST(UnreadablePlayerData, AFailedSaveClaimsAPreviousFileOnlyWhereThereIsOne) {
    struct Case {
        const char* name;
        bool damaged;
        const char* expected;
    };
    const Case cases[] = {
        {"no file yet", false,
         "Lumavale: could not save lumavale.dat (File too large); there is no earlier file.\n"},
        {"a damaged file", true,
         "Lumavale: lumavale.dat is damaged (its check value does not match); it is kept as "
         "lumavale.dat.bad and the game starts from the defaults.\n"
         "Lumavale: could not save lumavale.dat (File too large); there is no earlier file.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness app;
        std::string damaged;
        if (c.damaged) {
            damaged = DamagedFile(app);
            app.dir().Write(kFile, damaged);
        }
        StderrPipe stderrPipe;
        bool started = false;
        {
            const test_support::FileSizeLimit fullDisk(16);
            started = app.Start();
        }
        const std::string errors = stderrPipe.Take();
        ASSERT_TRUE(started);

        EXPECT_EQ(errors, c.expected);
        EXPECT_FALSE(fs::exists(kFile));
        if (c.damaged) {
            EXPECT_EQ(app.dir().Read("lumavale.dat.bad"), damaged);
        }
    }
}

} // namespace
} // namespace gametest

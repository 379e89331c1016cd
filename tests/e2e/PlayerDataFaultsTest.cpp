// The player-data file when the world turns hostile: the real program killed
// at random moments of its saves, and a disk that fills up under a save. The
// file must always load as the version before the save or the one the save
// wrote, with every score in it; a save that cannot be written leaves the old
// file whole and says so on the standard error stream.
//
// LUMAVALE_KILL_TRIALS sets the number of kill trials (scripts/soak runs
// thousands), LUMAVALE_KILL_SEED the seed of their random moments.

#include "GameLayout.h"
#include "GameWindow.h"
#include "game/GameFiles.h"
#include "game/GameScreenSupport.h"
#include "game/SavedGame.h"
#include "store/EncryptedTextFile.h"
#include "store/OConfig.h"
#include "support/AppHarness.h"
#include "support/SoakVariables.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <iostream>
#include <poll.h>
#include <random>
#include <set>
#include <sstream>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using e2e::GameRun;
using gametest::ScratchGameDir;

const GameFiles kFiles;
// Every save's temporary file has a name of its own that starts so.
const std::string kTemporaryPrefix = kFiles.playerDataFile + ".tmp-";
const std::string kSetAside = kFiles.playerDataFile + ".bad";
// A failed save's message: its reason stands between the two.
const char kSaveFailed[] = "Lumavale: could not save lumavale.dat (";
const char kPreviousKept[] = "); the previous file is kept.\n";

// Scores of several modes, as a player collects them; no trial may lose one.
const char kScores[] = "16-12-126\tAda\t0\t9100\n"
                       "15-12-126\tBob\t101\t7300\n"
                       "14-12-126\tCy\t202\t5120\n"
                       "13-12-126\tDee\t300\t2410\n"
                       "12-12-126\tAda\t0\t1800\n"
                       "11-12-126\tEve\t1\t640\n";

std::multiset<std::string> Lines(const std::string& text) {
    std::multiset<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.insert(line);
    return lines;
}

bool HoldsTemporaryFiles(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(kTemporaryPrefix, 0) == 0)
            return true;
    }
    return false;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Written in place rather than by the game's own atomic save, so that what an
// earlier trial left behind (a temporary file) stays for the game to meet.
void WriteInPlace(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string Encode(const std::string& text) {
    std::string bytes;
    EXPECT_TRUE(EncodeEncryptedText(text, kFiles.playerDataKey.c_str(), 8, bytes));
    return bytes;
}

bool Decode(const std::string& bytes, std::string& text) {
    return DecodeEncryptedText(bytes, text, kFiles.playerDataKey.c_str(), 8);
}

// A saved square game of the first level that waits for a move: no run is
// ready, and swapping the third and fourth pieces of the top row (1 1 2 1)
// makes one.
std::string SavedGame() {
    int colours[100];
    for (int cell = 0; cell < 100; ++cell)
        colours[cell] = (cell % 10 + 2 * (cell / 10)) % 5 + 1;
    for (int cell = 0; cell < 4; ++cell)
        colours[cell] = cell == 2 ? 2 : 1;
    OConfig record;
    record.SetInt(saved_game::kLevelKey, 1);
    record.SetInt("gamesave.tc", 0);
    record.SetIntArray(saved_game::kColoursKey, colours, 100, ' ');
    return record.SaveToText();
}

// The file before a trial. It lacks the window mode, which every save of
// the game writes, so the game's version always differs from it; the name
// tells one trial's file from another's.
std::string PlayerDataBefore(int trial) {
    OConfig data = gametest::PlayerDataStore();
    data.values.erase("Game.Options.WindowMode");
    data.SetInt("Game.Options.Level", 0);
    data.SetInt("Game.Options.Score", 4321);
    data.SetInt("Game.Options.GameKind", 0);
    data.SetString("Game.Options.PlayerName", "Trial " + std::to_string(trial));
    data.SetString("Game.Scores.Table", kScores);
    data.SetString("savedgame", SavedGame());
    return data.SaveToText();
}

// What a player-data file holds after a trial.
enum class Version { Old, New, Lost };

// What the save a trial interrupts changes: an option, or the scores of one
// mode, which the top ten clears.
struct Change {
    std::string key;
    std::string value;
    std::string clearedCode;
};

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');)
        fields.push_back(field);
    return fields;
}

// Every score of the table before, but those of the cleared mode; besides
// them only the fillers the top ten pads a mode with.
bool ScoresKept(const std::string& table, const Change& change, std::string& why) {
    const std::multiset<std::string> now = Lines(table);
    for (const std::string& line : Lines(kScores)) {
        const bool cleared = Fields(line).at(2) == change.clearedCode;
        if (cleared == (now.count(line) > 0)) {
            why = (cleared ? "a cleared score stayed: " : "a score was lost: ") + line;
            return false;
        }
    }
    for (const std::string& line : now) {
        const std::vector<std::string> fields = Fields(line);
        const bool filler = fields.size() == 4 && fields[1] == "NOBODY" && fields[3] == "0";
        if (!filler && Lines(kScores).count(line) == 0) {
            why = "a score came from nowhere: " + line;
            return false;
        }
    }
    return true;
}

// Old: the bytes the file held when the save began (`previous`). New: a file
// the game wrote from the text of the trial (`before`), with every option and
// score as they were but for the change, and a game it can go on with. Lost:
// anything else, a missing or unreadable file among them.
Version VersionOf(const fs::path& folder, const std::string& before, const std::string& previous,
                  const Change& change, std::string& why) {
    const std::string bytes = ReadFile(folder / kFiles.playerDataFile);
    if (bytes == previous)
        return Version::Old;
    std::string text;
    if (!Decode(bytes, text)) {
        why = bytes.empty() ? "the file is empty or missing" : "the file does not decode";
        return Version::Lost;
    }
    OConfig old;
    old.LoadFromString(before);
    if (!change.key.empty())
        old.values[change.key] = change.value;
    OConfig now;
    now.LoadFromString(text);
    if (!now.values.count("Game.Options.WindowMode")) {
        why = "a file the game did not write";
        return Version::Lost;
    }
    for (const auto& [key, value] : old.values) {
        if (key == "savedgame" || key == "Game.Scores.Table")
            continue;
        const auto kept = now.values.find(key);
        if (kept == now.values.end() || kept->second != value) {
            why = key + " is not " + value;
            return Version::Lost;
        }
    }
    if (!ScoresKept(now.GetString("Game.Scores.Table", ""), change, why))
        return Version::Lost;
    OConfig record;
    record.LoadFromString(now.GetString("savedgame", ""));
    OConfig config = gametest::ReadGameConfig();
    if (!IsRestorableSavedGame(record, config, "generic_novice")) {
        why = "the saved game cannot be continued";
        return Version::Lost;
    }
    return Version::New;
}

// The saves of the player-data file in a folder, seen through inotify: a save
// begins when its temporary file is made and ends when it is renamed over the
// file.
class SaveWatcher {
public:
    explicit SaveWatcher(const fs::path& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(fd_, 0) << std::strerror(errno);
        EXPECT_GE(inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO), 0)
            << std::strerror(errno);
    }
    ~SaveWatcher() { close(fd_); }
    SaveWatcher(const SaveWatcher&) = delete;
    SaveWatcher& operator=(const SaveWatcher&) = delete;

    // Takes what has happened so far, waiting at most the timeout for it.
    void Read(std::chrono::milliseconds timeout = std::chrono::milliseconds(0)) {
        pollfd ready{fd_, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(timeout.count())) <= 0)
            return;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                const std::string name = event->len ? event->name : "";
                if ((event->mask & IN_CREATE) && name.rfind(kTemporaryPrefix, 0) == 0) {
                    ++begun;
                    lastBegin = Clock::now();
                }
                if ((event->mask & IN_MOVED_TO) && name == kFiles.playerDataFile) {
                    ++renamed;
                    lastRename = Clock::now();
                }
                at += sizeof(inotify_event) + event->len;
            }
        }
    }

    // Polls until a save begins after the ones counted so far; false when
    // the program ended first or the deadline passed.
    bool WaitForSave(gametest::AppProcess& program) {
        const int before = begun;
        return WaitUntil([&] { return begun > before; }, program);
    }
    // Polls until the save that began last has been renamed into place.
    bool WaitForRename(gametest::AppProcess& program) {
        return WaitUntil([&] { return Renamed(); }, program);
    }
    bool Renamed() const { return renamed > 0 && lastRename >= lastBegin; }

    int begun = 0;
    int renamed = 0;
    Clock::time_point lastBegin;
    Clock::time_point lastRename;

private:
    bool WaitUntil(const std::function<bool()>& condition, gametest::AppProcess& program) {
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (!condition() && !program.Ended() && Clock::now() < deadline)
            Read(std::chrono::milliseconds(1));
        Read();
        return condition();
    }

    int fd_;
};

// Where in the program's life a trial kills it.
enum class Moment {
    StartUpSave,  // inside or just after the save that start-up makes
    AnyStartUp,   // anywhere from the start until the intro shows
    ExitSave,     // inside or just after the save that Alt+F4 makes on the intro
    GameExitSave, // the same, from the game screen
    OptionsSave,  // the save of the options dialog's OK, sound switched off
    ClearSave,    // the save of the top ten's clear, answered yes
};
constexpr int kMoments = 6;

// The kind of board and difficulty of the file before a trial: its code in
// the score table.
constexpr char kPlayedCode[] = "0";

Change ChangeOf(Moment moment) {
    if (moment == Moment::OptionsSave)
        return {"Game.Options.Sound", "0", ""};
    if (moment == Moment::ClearSave)
        return {"", "", kPlayedCode};
    return {};
}

struct Tally {
    int trials = 0;
    int killedInsideSave = 0; // before the rename
    int killedAfterRename = 0;
    int killedElsewhere = 0;
    int endedOnItsOwn = 0;
    int old = 0;
    int fresh = 0;
    int lost = 0;
};

class KillTrials : public e2e::XvfbTest {
protected:
    // One run without a kill: how long the start-up takes here, and what a
    // save writes from the file before it.
    void Calibrate() {
        WriteInPlace(dat(), Encode(PlayerDataBefore(0)));
        SaveWatcher watcher(dir.path());
        const auto start = Clock::now();
        GameRun run(dir.path());
        ASSERT_TRUE(run.ShowsIntro()) << run.Errors();
        startUp = Clock::now() - start;
        watcher.Read();
        ASSERT_TRUE(watcher.Renamed()) << "start-up saves once";
        ASSERT_TRUE(run.Quits()) << run.Errors();
        std::string why;
        ASSERT_EQ(VersionOf(dir.path(), PlayerDataBefore(0), {}, {}, why), Version::New) << why;
    }

    void Trial(int trial, Moment moment, std::mt19937& random) {
        const std::string before = PlayerDataBefore(trial);
        std::string previous = Encode(before);
        WriteInPlace(dat(), previous);
        SaveWatcher watcher(dir.path());
        GameRun run(dir.path());
        gametest::AppProcess& program = run.process();
        bool atSave = true;
        // The key or click that saves runs beside the watch for the save: the
        // save may be over before xdotool has returned.
        std::future<bool> trigger;
        switch (moment) {
        case Moment::StartUpSave:
            break;
        case Moment::AnyStartUp:
            atSave = false;
            std::this_thread::sleep_for(Uniform(random, startUp));
            break;
        case Moment::ExitSave:
            ASSERT_TRUE(run.ShowsIntro()) << run.Errors();
            watcher.Read();
            previous = ReadFile(dat());
            trigger = std::async(std::launch::async, [] {
                return xvfb::xdotool({"key", "alt+F4"});
            });
            break;
        case Moment::GameExitSave:
        case Moment::OptionsSave:
        case Moment::ClearSave:
            ASSERT_TRUE(run.ShowsIntro()) << run.Errors();
            ASSERT_TRUE(run.EntersGame()) << run.Errors();
            ASSERT_NO_FATAL_FAILURE(UpToTheSave(moment));
            watcher.Read();
            previous = ReadFile(dat());
            trigger = std::async(std::launch::async, [this, moment] {
                if (moment == Moment::GameExitSave)
                    return xvfb::xdotool({"key", "alt+F4"});
                return e2e::Click(moment == Moment::OptionsSave ? layout->optionsOk
                                                                : layout->clearYes);
            });
            break;
        }
        if (atSave) {
            const bool saving = watcher.WaitForSave(program);
            ASSERT_TRUE(saving || program.Ended()) << "no save began";
            // A save takes about a millisecond here: half the kills come
            // as soon as it is seen to begin, the others up to 2 ms later.
            if (random() % 2)
                std::this_thread::sleep_for(Uniform(random, std::chrono::milliseconds(2)));
        }
        const bool killed = !program.Ended() && kill(program.Pid(), SIGKILL) == 0;
        ASSERT_TRUE(program.WaitForEnd()) << "the killed game did not end";
        ASSERT_TRUE(!trigger.valid() || trigger.get()) << "xdotool failed";
        watcher.Read();
        Count(killed, atSave, watcher);

        ASSERT_FALSE(fs::exists(dir.path() / kSetAside))
            << "trial " << trial << ": the game set the file aside: " << run.Errors();
        EXPECT_EQ(run.Errors().find("Lumavale:"), std::string::npos)
            << "trial " << trial << ": " << run.Errors();
        std::string why;
        lastVersion = VersionOf(dir.path(), before, previous, ChangeOf(moment), why);
        switch (lastVersion) {
        case Version::Old:
            ++tally.old;
            break;
        case Version::New:
            ++tally.fresh;
            break;
        case Version::Lost:
            ++tally.lost;
            ADD_FAILURE() << "trial " << trial << " (moment " << static_cast<int>(moment)
                          << "): " << why;
            break;
        }
    }

    // The player's steps before the click that saves: the options with sound
    // switched off, or the top ten with its clear question.
    void UpToTheSave(Moment moment) {
        if (moment == Moment::OptionsSave) {
            ASSERT_TRUE(e2e::Click(layout->options));
            ASSERT_TRUE(e2e::Shows(layout->optionsDialog))
                << layout->optionsDialog.Match(e2e::InGame(layout->optionsDialog.area));
            ASSERT_TRUE(e2e::Click(layout->soundCheck));
        } else if (moment == Moment::ClearSave) {
            ASSERT_TRUE(e2e::Click(layout->top10));
            ASSERT_TRUE(e2e::Shows(layout->top10Dialog))
                << layout->top10Dialog.Match(e2e::InGame(layout->top10Dialog.area));
            ASSERT_TRUE(e2e::Click(layout->top10Clear));
            ASSERT_TRUE(e2e::Shows(layout->clearDialog))
                << layout->clearDialog.Match(e2e::InGame(layout->clearDialog.area));
        }
    }

    void Count(bool killed, bool atSave, const SaveWatcher& watcher) {
        ++tally.trials;
        if (!killed)
            ++tally.endedOnItsOwn;
        else if (!atSave)
            ++tally.killedElsewhere;
        else if (watcher.Renamed())
            ++tally.killedAfterRename;
        else
            ++tally.killedInsideSave;
    }

    static Clock::duration Uniform(std::mt19937& random, Clock::duration upTo) {
        std::uniform_int_distribution<Clock::rep> pick(0, upTo.count());
        return Clock::duration(pick(random));
    }

    fs::path dat() const { return dir.path() / kFiles.playerDataFile; }

    ScratchGameDir dir;
    Clock::duration startUp{};
    Tally tally;
    Version lastVersion = Version::Lost;
};

TEST_F(KillTrials, TheFileAlwaysLoadsAsTheOldOrTheNewVersionWithEveryScore) {
    const long trials = test_support::RunLength("LUMAVALE_KILL_TRIALS", 24);
    const auto seed = static_cast<std::uint32_t>(
        test_support::RunLength("LUMAVALE_KILL_SEED", static_cast<long>(std::random_device{}())));
    std::mt19937 random(seed);
    ASSERT_NO_FATAL_FAILURE(Calibrate());
    for (int trial = 1; trial <= trials; ++trial) {
        ASSERT_NO_FATAL_FAILURE(Trial(trial, static_cast<Moment>(trial % kMoments), random))
            << "seed " << seed;
    }

    // The next start finds whatever the last kill left and goes on.
    const Moment lastMoment = static_cast<Moment>(trials % kMoments);
    {
        GameRun run(dir.path());
        ASSERT_TRUE(run.ShowsIntro()) << run.Errors();
        ASSERT_TRUE(run.Quits()) << run.Errors();
        EXPECT_EQ(run.Errors().find("Lumavale:"), std::string::npos) << run.Errors();
    }
    std::string why;
    EXPECT_EQ(VersionOf(dir.path(), PlayerDataBefore(static_cast<int>(trials)), {},
                        lastVersion == Version::New ? ChangeOf(lastMoment) : Change{}, why),
              Version::New)
        << why;

    std::cout << "kill trials: " << tally.trials << " (seed " << seed << "); killed inside a save "
              << tally.killedInsideSave << ", just after its rename " << tally.killedAfterRename
              << ", elsewhere in start-up " << tally.killedElsewhere << ", ended before the kill "
              << tally.endedOnItsOwn << "; file found as the old version " << tally.old
              << ", the new " << tally.fresh << ", lost " << tally.lost << "\n";
    EXPECT_EQ(tally.lost, 0);
    EXPECT_GT(tally.killedInsideSave, 0) << "no kill landed inside a save";
}

// A disk that cannot take the save: the save at start-up and the one at exit
// both fail, each says so, and the file is the one there was before.
class FullDisk : public e2e::XvfbTest {
protected:
    // The game started in the folder (on the file `before`) shows the intro
    // and quits with Alt+F4 as always; both its saves failed and said so.
    static void ExpectBothSavesRefused(GameRun& run, const fs::path& folder,
                                       const std::string& before) {
        ASSERT_TRUE(run.ShowsIntro())
            << "exit code " << run.process().ExitCode() << "; " << run.Errors();
        ASSERT_TRUE(run.Quits()) << "exit code " << run.process().ExitCode() << "; "
                                 << run.Errors();
        const std::string errors = run.Errors();
        const auto first = errors.find(kSaveFailed);
        ASSERT_NE(first, std::string::npos) << errors;
        EXPECT_NE(errors.find(kSaveFailed, first + 1), std::string::npos)
            << "the save at exit did not say it failed: " << errors;
        const auto kept = errors.find(kPreviousKept);
        ASSERT_NE(kept, std::string::npos) << errors;
        EXPECT_NE(errors.find(kPreviousKept, kept + 1), std::string::npos) << errors;
        EXPECT_EQ(ReadFile(folder / kFiles.playerDataFile), before);
        EXPECT_FALSE(HoldsTemporaryFiles(folder));
    }

    ScratchGameDir dir;
};

TEST_F(FullDisk, SmallFilesystemFilledUp) {
    const fs::path mount = dir.path() / "small";
    fs::create_directory(mount);
    // The game's folder is the program's, so the program goes in too.
    const std::string size =
        "size=" + std::to_string(fs::file_size(LUMAVALE_PROGRAM) + (256 << 10));
    if (::mount("lumavale-test", mount.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, size.c_str()) != 0)
        GTEST_SKIP() << "no small filesystem can be mounted here: " << std::strerror(errno);
    struct Unmount {
        fs::path path;
        ~Unmount() { umount2(path.c_str(), MNT_DETACH); }
    } unmount{mount};

    // The data set stays where it is; the game's folder, with the player's
    // file, is on the small filesystem. Its messages go outside it.
    for (const char* entry : {"clp", "music", "wav", "lumavale.cfg", "help.dat"})
        fs::create_symlink(dir.path() / entry, mount / entry);
    fs::create_symlink(dir.path() / "stderr.txt", mount / "stderr.txt");
    ASSERT_TRUE(fs::exists(gametest::AppProcess::PlaceProgram(mount)));
    const std::string before = Encode(PlayerDataBefore(1));
    WriteInPlace(mount / kFiles.playerDataFile, before);
    {
        std::ofstream filler(mount / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())).flush()) {
        }
    }
    GameRun run(mount);
    ExpectBothSavesRefused(run, mount, before);
}

TEST_F(FullDisk, FileSizeLimitBelowTheFile) {
    const std::string before = Encode(PlayerDataBefore(1));
    WriteInPlace(dir.path() / kFiles.playerDataFile, before);
    // The limit is the game's: set for the fork only, then put back.
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit limited = previous;
    limited.rlim_cur = before.size() / 2;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    GameRun run(dir.path());
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &previous), 0);
    ExpectBothSavesRefused(run, dir.path(), before);
}

} // namespace

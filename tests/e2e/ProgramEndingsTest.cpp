// The real program ended every way a desktop ends it, and started on a
// folder that holds something unexpected: nothing the player did is lost.
// A closed terminal (SIGHUP), SIGTERM and SIGINT close the game as its
// window's close does; a display that goes away still leaves the player's
// data saved; a pipe in place of any file never holds the game; the game's
// folder is the program's wherever it is started from; a linked player file
// is saved through its link; two copies quitting together both save.
//
// LUMAVALE_TWIN_TRIALS sets the number of two-copy trials.

#include "GameWindow.h"
#include "game/GameFiles.h"
#include "game/GameScreenSupport.h"
#include "store/EncryptedTextFile.h"
#include "store/OConfig.h"
#include "support/AppProcess.h"
#include "support/AppScratchDir.h"
#include "support/FileBytes.h"
#include "support/SoakVariables.h"
#include "support/XvfbSupport.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <poll.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using gametest::AppProcess;
using gametest::ScratchGameDir;
using namespace std::chrono_literals;

const GameFiles kFiles;
const char kSaveFailed[] = "could not save";
const char kScoreLine[] = "16-12-126\tAda\t201\t900";

using test_support::ReadFileBytes;

// Renamed into place, as the game saves: a copy of the game that reads the
// file meanwhile finds it whole.
void WriteFile(const fs::path& path, const std::string& bytes) {
    const fs::path written = path.string() + ".test";
    test_support::WriteFileBytes(written, bytes);
    fs::rename(written, path);
}

// The player's file before a run: options, scores and a running game, but
// not the window mode, which every save of the game writes.
std::string PlayerDataBefore() {
    OConfig data = gametest::PlayerDataWithSavedGame(1);
    data.values.erase("Game.Options.WindowMode");
    std::string bytes;
    EXPECT_TRUE(EncodeEncryptedText(data.SaveToText(), kFiles.playerDataKey.c_str(), 8, bytes));
    return bytes;
}

// Whether the file at path is one the game saved from the file before: its
// options, its scores and its running game, and the window mode.
bool SavedByTheGame(const fs::path& path, std::string& why) {
    std::string text;
    if (!DecodeEncryptedText(ReadFileBytes(path), text, kFiles.playerDataKey.c_str(), 8)) {
        why = path.string() + " is missing or does not decode";
        return false;
    }
    OConfig data;
    data.LoadFromString(text);
    const bool saved =
        data.values.count("Game.Options.WindowMode") &&
        data.GetString("Game.Options.PlayerName", "") == "Ada" &&
        data.GetString("Game.Scores.Table", "").find(kScoreLine) != std::string::npos &&
        !data.GetString("savedgame", "").empty();
    if (!saved)
        why = path.string() + " lacks what the game saves:\n" + text;
    return saved;
}

bool HoldsTemporaryFiles(const fs::path& folder) {
    const std::string prefix = kFiles.playerDataFile + ".tmp-";
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

// Whether the file at path is one the game saved: it holds the window mode.
bool SavedAtAll(const fs::path& path) {
    std::string text;
    OConfig data;
    return DecodeEncryptedText(ReadFileBytes(path), text, kFiles.playerDataKey.c_str(), 8) &&
           data.LoadFromString(text) == 0 && data.values.count("Game.Options.WindowMode");
}

// Polls until the program has its window (the desktop backend catches
// SIGHUP from then on) and its start-up save has put the window mode into
// the player's file; false when it ended first.
bool StartsUp(AppProcess& program, const fs::path& playerFile) {
    return xvfb::waitFor(
               [&] {
                   return program.Ended() || (gametest::ProgramCatches(program.Pid(), SIGHUP) &&
                                              SavedAtAll(playerFile));
               },
               60s) &&
           !program.Ended();
}

// Ends the program with the signal and polls until it has ended.
bool EndsOn(AppProcess& program, int signal) {
    return kill(program.Pid(), signal) == 0 && program.WaitForEnd(60s);
}

class ProgramEndings : public testing::Test {
protected:
    void SetUp() override { WriteFile(dat(), PlayerDataBefore()); }

    fs::path dat() const { return dir.path() / kFiles.playerDataFile; }

    ScratchGameDir dir;
};

// Closing the terminal of scripts/play sends SIGHUP; SIGTERM and SIGINT come
// from a session's end or a kill. Each saves what the player did.
TEST_F(ProgramEndings, EachSignalThatAsksTheGameToEndSavesItsDataAndExitsWithZero) {
    for (const int signal : {SIGHUP, SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        WriteFile(dat(), PlayerDataBefore());
        AppProcess program(dir.path(), AppProcess::Screen::Dummy);
        ASSERT_TRUE(StartsUp(program, dat())) << program.Errors();
        // The file goes back to what it was, so only the save at the end
        // can bring the window mode back.
        WriteFile(dat(), PlayerDataBefore());
        ASSERT_TRUE(EndsOn(program, signal));
        EXPECT_EQ(program.ExitCode(), 0) << program.Errors();
        std::string why;
        EXPECT_TRUE(SavedByTheGame(dat(), why)) << why;
        EXPECT_EQ(program.Errors().find(kSaveFailed), std::string::npos) << program.Errors();
    }
}

// An X server of the test's own, which it can take away from the game.
class PrivateXServer {
public:
    PrivateXServer() {
        int report[2];
        if (pipe(report) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(report[0]);
            const std::string fd = std::to_string(report[1]);
            setsid();
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(report[1]);
        display_ = ReadDisplay(report[0]);
        close(report[0]);
    }
    ~PrivateXServer() { Stop(); }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // ":<number>"; empty when the server did not start.
    const std::string& display() const { return display_; }

    // What xdotool prints for the arguments on this server; empty when it
    // failed.
    std::string Xdotool(const std::string& arguments) const {
        const std::string command =
            "DISPLAY=" + display_ + " xdotool " + arguments + " 2>/dev/null";
        std::string output;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char chunk[256];
            while (std::fgets(chunk, sizeof chunk, pipe))
                output += chunk;
            if (pclose(pipe) != 0)
                output.clear();
        }
        return output;
    }

    // The server dies as a crashed desktop's does.
    void Stop() {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    // Xvfb writes its display number once it accepts clients.
    static std::string ReadDisplay(int fd) {
        std::string number;
        pollfd ready{fd, POLLIN, 0};
        char digit = 0;
        while (poll(&ready, 1, 60000) > 0 && read(fd, &digit, 1) == 1 && digit != '\n')
            number += digit;
        return number.empty() ? "" : ":" + number;
    }

    pid_t pid_ = -1;
    std::string display_;
};

// Polls until the program's window is the game screen's 800 × 600, keys
// ending the intro: the loop runs and every screen is built.
bool ShowsTheGameScreen(const PrivateXServer& server, AppProcess& program) {
    const std::string pid = std::to_string(program.Pid());
    return xvfb::waitFor(
               [&] {
                   const std::string window = server.Xdotool("search --onlyvisible --pid " + pid);
                   if (program.Ended() || window.empty())
                       return program.Ended();
                   const std::string id = window.substr(0, window.find('\n'));
                   if (server.Xdotool("getwindowgeometry " + id).find("800x600") !=
                       std::string::npos)
                       return true;
                   server.Xdotool("key --window " + id + " space");
                   return false;
               },
               60s) &&
           !program.Ended();
}

// Logging out or a crashed desktop takes the X server away under the game:
// it still ends as it did (code 1), but with the player's data saved.
TEST_F(ProgramEndings, ADisplayThatGoesAwaySavesThePlayersDataBeforeTheEnd) {
    PrivateXServer server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    AppProcess program(dir.path(), AppProcess::Screen::Inherited,
                       {{"DISPLAY", server.display()}, {"SDL_VIDEODRIVER", "x11"}});
    ASSERT_TRUE(ShowsTheGameScreen(server, program)) << program.Errors();
    // The file goes back to what it was, so only a save at the loss can
    // bring the window mode back.
    WriteFile(dat(), PlayerDataBefore());
    server.Stop();
    ASSERT_TRUE(program.WaitForEnd(60s)) << "the game outlived its display";
    EXPECT_EQ(program.ExitCode(), 1) << program.Errors();
    std::string why;
    EXPECT_TRUE(SavedByTheGame(dat(), why)) << why << "\n" << program.Errors();
}

// What a pipe in place of a file of the game's folder gives: the start ends
// with the file's message, or the game runs without it.
struct PipeCase {
    const char* file;
    const char* message; // null: the game runs on
};

const PipeCase kPipeCases[] = {
    {"lumavale.cfg", "Error loading confiruration."},
    {"clp/but0.clp", "Error: file clp/but0.clp not found!"},
    {"lumavale.dat", nullptr},
    {"help.dat", nullptr},
    {"clp/set01/000.clp", nullptr},
    {"wav/i0.wav", nullptr},
    {"music/", nullptr}, // the first tune of the folder
};

std::string FirstTune(const fs::path& folder) {
    std::vector<std::string> tunes;
    for (const auto& entry : fs::directory_iterator(folder / "music"))
        tunes.push_back("music/" + entry.path().filename().string());
    std::sort(tunes.begin(), tunes.end());
    return tunes.empty() ? "" : tunes.front();
}

// A pipe that nobody writes to held the start in open(), with no window and
// deaf to SIGTERM. Now it is a file the game cannot read, at once.
TEST_F(ProgramEndings, APipeInPlaceOfAnyFileNeverHoldsTheGame) {
    const std::string before = PlayerDataBefore();
    for (const PipeCase& c : kPipeCases) {
        const std::string file = std::string(c.file) == "music/" ? FirstTune(dir.path()) : c.file;
        SCOPED_TRACE(file);
        const std::string original = ReadFileBytes(dir.path() / file);
        fs::remove(dir.path() / file);
        ASSERT_EQ(mkfifo((dir.path() / file).c_str(), 0600), 0);
        if (file != kFiles.playerDataFile)
            WriteFile(dat(), before);
        {
            AppProcess program(dir.path(), AppProcess::Screen::Dummy);
            if (c.message) {
                ASSERT_TRUE(program.WaitForEnd(60s)) << "the start waits on the pipe";
                EXPECT_EQ(program.ExitCode(), 255);
                EXPECT_NE(program.Errors().find(c.message), std::string::npos) << program.Errors();
            } else if (file == kFiles.playerDataFile) {
                // Nothing the game can read, and not the game's to replace:
                // the game runs on its defaults and leaves the pipe alone.
                ASSERT_TRUE(xvfb::waitFor(
                    [&] {
                        return program.Ended() || gametest::ProgramCatches(program.Pid(), SIGHUP);
                    },
                    60s));
                ASSERT_TRUE(EndsOn(program, SIGTERM));
                EXPECT_EQ(program.ExitCode(), 0) << program.Errors();
                EXPECT_TRUE(fs::is_fifo(dat()));
                EXPECT_NE(program.Errors().find("lumavale.dat could not be read (not a regular "
                                                "file)"),
                          std::string::npos)
                    << program.Errors();
            } else {
                ASSERT_TRUE(StartsUp(program, dat())) << program.Errors();
                ASSERT_TRUE(EndsOn(program, SIGTERM));
                EXPECT_EQ(program.ExitCode(), 0) << program.Errors();
                std::string why;
                EXPECT_TRUE(SavedByTheGame(dat(), why)) << why;
            }
        }
        fs::remove(dir.path() / file);
        WriteFile(dir.path() / file, original);
    }
}

// `build/game/lumavale` started from the project's folder, or through a link
// from anywhere: the game finds its data set and keeps the player's file
// beside the program, never in the folder it was started from.
TEST_F(ProgramEndings, StartedFromAnotherFolderTheGamePlaysInItsOwn) {
    const fs::path program = AppProcess::PlaceProgram(dir.path());
    const fs::path elsewhere = dir.path() / "elsewhere";
    fs::create_directory(elsewhere);
    fs::create_symlink(program, elsewhere / program.filename());
    AppProcess game(elsewhere, AppProcess::Screen::Dummy);
    ASSERT_TRUE(StartsUp(game, dat())) << game.Errors();
    ASSERT_TRUE(EndsOn(game, SIGTERM));
    EXPECT_EQ(game.ExitCode(), 0) << game.Errors();
    EXPECT_FALSE(fs::exists(elsewhere / kFiles.playerDataFile));
    std::string why;
    EXPECT_TRUE(SavedByTheGame(dat(), why)) << why;
}

// A player who keeps the file elsewhere and links it into the game's folder
// keeps the link: the save goes to the file it names.
TEST_F(ProgramEndings, ALinkedPlayerFileIsSavedThroughItsLink) {
    const fs::path kept = dir.path() / "kept";
    fs::create_directory(kept);
    fs::rename(dat(), kept / kFiles.playerDataFile);
    fs::create_symlink(fs::path("kept") / kFiles.playerDataFile, dat());
    AppProcess program(dir.path(), AppProcess::Screen::Dummy);
    ASSERT_TRUE(StartsUp(program, dat())) << program.Errors();
    WriteFile(kept / kFiles.playerDataFile, PlayerDataBefore());
    ASSERT_TRUE(EndsOn(program, SIGTERM));
    EXPECT_EQ(program.ExitCode(), 0) << program.Errors();
    EXPECT_TRUE(fs::is_symlink(dat()));
    std::string why;
    EXPECT_TRUE(SavedByTheGame(kept / kFiles.playerDataFile, why)) << why;
    EXPECT_FALSE(HoldsTemporaryFiles(dir.path()));
    EXPECT_FALSE(HoldsTemporaryFiles(kept));
}

// Two copies of the game in one folder, ended at the same moment (a session
// that ends): both saves succeed and the file is whole.
TEST_F(ProgramEndings, TwoCopiesQuittingTogetherBothSave) {
    const long trials = test_support::RunLength("LUMAVALE_TWIN_TRIALS", 8);
    int failedSaves = 0;
    for (long trial = 1; trial <= trials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        WriteFile(dat(), PlayerDataBefore());
        AppProcess first(dir.path(), AppProcess::Screen::Dummy);
        AppProcess second(dir.path(), AppProcess::Screen::Dummy);
        ASSERT_TRUE(StartsUp(first, dat())) << first.Errors();
        ASSERT_TRUE(StartsUp(second, dat())) << second.Errors();
        WriteFile(dat(), PlayerDataBefore());
        ASSERT_EQ(kill(first.Pid(), SIGTERM), 0);
        ASSERT_EQ(kill(second.Pid(), SIGTERM), 0);
        ASSERT_TRUE(first.WaitForEnd(60s) && second.WaitForEnd(60s));
        EXPECT_EQ(first.ExitCode(), 0);
        EXPECT_EQ(second.ExitCode(), 0);
        // Both write the one stderr.txt of the folder.
        const bool failed = first.Errors().find(kSaveFailed) != std::string::npos;
        failedSaves += failed ? 1 : 0;
        EXPECT_FALSE(failed) << first.Errors();
        std::string why;
        EXPECT_TRUE(SavedByTheGame(dat(), why)) << why;
        EXPECT_FALSE(HoldsTemporaryFiles(dir.path()));
    }
    std::cout << "two-copy trials: " << trials << "; trials with a failed save " << failedSaves
              << "\n";
}

} // namespace

// Every file of the data set damaged in turn (cut to half its length, one
// bit flipped, emptied) and the real program started on it. What the game's
// rules give is one of two outcomes: it ends with code 255 and the message
// for that file, or it runs without that picture, sound or tune (the intro,
// the game screen with its board, and Alt+F4 ending it with code 0). Never a
// crash, never a hang.
//
// Every test run plays the first file of each kind of file; with
// LUMAVALE_DAMAGE_ROWS=all (scripts/soak) every file of the data set.

#include "GameLayout.h"
#include "GameWindow.h"
#include "support/AppScratchDir.h"
#include "support/SoakVariables.h"

#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <regex>
#include <set>

namespace {

namespace fs = std::filesystem;
using e2e::GameRun;
using gametest::ScratchGameDir;

enum class Damage { Truncated, BitFlipped, Emptied };
constexpr Damage kDamages[] = {Damage::Truncated, Damage::BitFlipped, Damage::Emptied};

const char* NameOf(Damage damage) {
    switch (damage) {
    case Damage::Truncated:
        return "cut to half its length";
    case Damage::BitFlipped:
        return "one bit flipped";
    case Damage::Emptied:
        break;
    }
    return "emptied";
}

// What the game's rules say about a kind of file. A file the game cannot do
// without ends it with the message ("%s" is the file's path) whenever its
// reader refuses the file, which it always does when the file is empty and,
// for the enciphered configuration, whatever the damage. Any other file
// missing its contents leaves the game running without them.
struct FileRule {
    const char* pattern;
    const char* message; // null: the game always runs on
    bool anyDamageFails;
};

const FileRule kRules[] = {
    {"lumavale\\.cfg", "Error loading confiruration.\n Please reinstall.\n", true},
    {"clp/i1\\.clp", "File i1.clp not found!!!\n", false},
    {"clp/(but|bg|jp)[0-9]+\\.clp", "Error: file %s not found!\n", false},
    {"clp/num\\.clp", nullptr, false},
    {"clp/set01/[0-9]+\\.clp", nullptr, false},
    {"clp/set02/[0-9]+\\.clp", nullptr, false},
    {"help\\.dat", nullptr, false},
    {"wav/i[01]\\.wav", nullptr, false},
    {"music/[a-z]+\\.mid", nullptr, false},
};

const FileRule* RuleFor(const std::string& file) {
    for (const FileRule& rule : kRules) {
        if (std::regex_match(file, std::regex(rule.pattern)))
            return &rule;
    }
    return nullptr;
}

std::string MessageFor(const FileRule& rule, const std::string& file) {
    std::string message = rule.message;
    const auto at = message.find("%s");
    if (at != std::string::npos)
        message.replace(at, 2, file);
    return message;
}

bool IsTune(const std::string& file) {
    return fs::path(file).extension() == ".mid";
}

// The data set's files, relative to its folder, in a fixed order; the
// program and the player's file are not part of it.
std::vector<std::string> DataSetFiles() {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(gametest::GameDir())) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name != "lumavale" && name.rfind("lumavale.dat", 0) != 0)
            files.push_back(fs::relative(entry.path(), gametest::GameDir()).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The rows a run plays: every file, or the first of each rule's files.
std::vector<std::string> FilesToDamage() {
    const std::vector<std::string> all = DataSetFiles();
    if (test_support::RunsEverything("LUMAVALE_DAMAGE_ROWS"))
        return all;
    std::vector<std::string> chosen;
    std::set<const FileRule*> covered;
    for (const std::string& file : all) {
        if (covered.insert(RuleFor(file)).second)
            chosen.push_back(file);
    }
    return chosen;
}

// FNV-1a of the path: the same bit of the same file in every run.
std::uint32_t Hash(const std::string& text) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text)
        hash = (hash ^ c) * 16777619u;
    return hash;
}

std::string Damaged(const std::string& bytes, Damage damage, const std::string& file) {
    switch (damage) {
    case Damage::Truncated:
        return bytes.substr(0, bytes.size() / 2);
    case Damage::BitFlipped: {
        std::string flipped = bytes;
        if (!flipped.empty()) {
            const std::uint32_t hash = Hash(file);
            flipped[hash % flipped.size()] ^= static_cast<char>(1 << (hash >> 29));
        }
        return flipped;
    }
    case Damage::Emptied:
        break;
    }
    return {};
}

// What became of one start of the program.
struct Outcome {
    bool ran = false;  // intro, game screen, Alt+F4 ending it with 0
    bool hung = false; // still running at the end
    int exitCode = -1;
    std::string errors;
};

class DamagedDataSet : public e2e::XvfbTest {
protected:
    // Starts the program on the folder as it is and plays it as far as it
    // goes. A file the game cannot do without may end it at any step: every
    // wait also stops when it ends or gives its message. A tune is only read
    // once it plays, so when one is damaged the game screen runs until its
    // board has come to rest.
    Outcome Play(const std::string& message, bool tune) {
        // Nothing of the previous start may be taken for this one's.
        for (const char* leftover : {"lumavale.dat", "lumavale.dat.bad", "stderr.txt"})
            dir.Remove(leftover);
        GameRun run(dir.path());
        gametest::AppProcess& program = run.process();
        const auto said = [&] {
            return !message.empty() && run.Errors().find(message) != std::string::npos;
        };
        const auto reached = [&](const e2e::Area& area) {
            return xvfb::waitFor(
                [&] { return program.Ended() || said() || e2e::StandsOn(program.Pid(), area); });
        };
        bool going = reached(e2e::IntroArea()) && !program.Ended() && !said() &&
                     xvfb::xdotool({"key", "space"}) && reached(e2e::GameArea()) &&
                     !program.Ended() && !said() &&
                     (!tune || e2e::Settled(e2e::OnScreen(layout->board[0], e2e::GameArea())));
        if (going)
            going = run.Quits();
        else if (said())
            // A message box waits for the player where the display can show one.
            e2e::ClosesErrorBox(program);
        Outcome outcome;
        outcome.ran = going;
        outcome.hung = !program.WaitForEnd(std::chrono::seconds(20));
        outcome.exitCode = program.ExitCode();
        outcome.errors = run.Errors();
        return outcome;
    }

    ScratchGameDir dir;
};

TEST_F(DamagedDataSet, EndsAsTheRulesSayOrRunsWithoutTheFileNeverCrashesNorHangs) {
    int rows = 0;
    int ran = 0;
    int refused = 0;
    for (const std::string& file : FilesToDamage()) {
        const FileRule* rule = RuleFor(file);
        ASSERT_NE(rule, nullptr) << file << " has no rule in the table";
        const std::string original = dir.Read(file);
        // With one tune left, the damaged one is the one the game plays.
        std::vector<std::pair<std::string, std::string>> otherTunes;
        if (IsTune(file)) {
            for (const std::string& other : DataSetFiles()) {
                if (IsTune(other) && other != file) {
                    otherTunes.emplace_back(other, dir.Read(other));
                    dir.Remove(other);
                }
            }
        }
        for (Damage damage : kDamages) {
            SCOPED_TRACE(file + " " + NameOf(damage));
            ++rows;
            dir.Write(file, Damaged(original, damage, file));
            const std::string message = rule->message ? MessageFor(*rule, file) : "";
            const Outcome outcome = Play(message, IsTune(file));
            ASSERT_FALSE(outcome.hung) << "no end and no game; it said: " << outcome.errors;
            const bool mustFail =
                rule->message && (rule->anyDamageFails || damage == Damage::Emptied);
            if (outcome.ran) {
                ++ran;
                EXPECT_FALSE(mustFail) << "ran without a file it cannot do without";
                continue;
            }
            ++refused;
            ASSERT_TRUE(rule->message != nullptr)
                << "exit code " << outcome.exitCode << "; it said: " << outcome.errors;
            EXPECT_EQ(outcome.exitCode, 255) << outcome.errors;
            EXPECT_NE(outcome.errors.find(message), std::string::npos) << outcome.errors;
        }
        dir.Write(file, original);
        for (const auto& [other, bytes] : otherTunes)
            dir.Write(other, bytes);
    }
    std::cout << "damaged data set: " << rows << " starts; ran on " << ran
              << ", ended as the rules say " << refused << "\n";
}

} // namespace

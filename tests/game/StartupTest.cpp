// Start-up failures of the real program, each against a copy of the data set
// with one file removed or damaged: the exact message on the standard error
// stream and the exit code, never a crash or a hang. The program runs as a
// child process with SDL's dummy drivers (or no display at all).

#include "boards/CGenericBall.h"
#include "boards/CGenericGrid.h"
#include "framework/screen/OClip.h"
#include "game/BattleField.h"
#include "support/AppHarness.h"
#include "support/AppProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using gametest::AppProcess;
using gametest::ScratchGameDir;
using testing::HasSubstr;

// Runs the program in the folder until it ends (or a generous deadline
// passes, when it counts as hanging and is killed).
struct ProgramRun {
    bool finished = false;
    int exitCode = -1;
    std::string errors;
};

ProgramRun RunProgram(const fs::path& folder, AppProcess::Screen screen) {
    AppProcess program(folder, screen);
    ProgramRun run;
    run.finished = program.WaitForEnd();
    run.exitCode = program.ExitCode();
    run.errors = program.Errors();
    return run;
}

const char kConfigError[] = "Error loading confiruration.\n Please reinstall.\n";

struct Failure {
    const char* name;
    void (*damage)(const ScratchGameDir& dir);
    const char* message;
};

std::string Flipped(std::string bytes) {
    bytes.at(bytes.size() / 2) ^= 0x5A;
    return bytes;
}

const Failure kFailures[] = {
    {"ConfigMissing", [](const ScratchGameDir& dir) { dir.Remove("lumavale.cfg"); }, kConfigError},
    {"ConfigDamaged",
     [](const ScratchGameDir& dir) {
         dir.Write("lumavale.cfg", Flipped(dir.Read("lumavale.cfg")));
     },
     kConfigError},
    {"ConfigWithTooFewColours",
     [](const ScratchGameDir&) {
         OConfig config = gametest::ReadGameConfig();
         config.SetInt("honeycomb_expert.colors", 2);
         gametest::WriteGameConfig(config);
     },
     kConfigError},
    {"ButtonArchiveMissing", [](const ScratchGameDir& dir) { dir.Remove("clp/but3.clp"); },
     "Error: file clp/but3.clp not found!\n"},
    {"PictureArchiveMissing", [](const ScratchGameDir& dir) { dir.Remove("clp/bg14.clp"); },
     "Error: file clp/bg14.clp not found!\n"},
    {"PanelArchiveMissing", [](const ScratchGameDir& dir) { dir.Remove("clp/jp9.clp"); },
     "Error: file clp/jp9.clp not found!\n"},
    {"PanelArchiveDamaged",
     [](const ScratchGameDir& dir) { dir.Write("clp/jp5.clp", "not an archive"); },
     "Error: file clp/jp5.clp not found!\n"},
    {"IntroPictureMissing", [](const ScratchGameDir& dir) { dir.Remove("clp/i1.clp"); },
     "File i1.clp not found!!!\n"},
};

class StartupFailure : public testing::TestWithParam<Failure> {};

TEST_P(StartupFailure, ShowsItsMessageAndEndsWithCode255) {
    ScratchGameDir dir;
    GetParam().damage(dir);
    const ProgramRun run = RunProgram(dir.path(), AppProcess::Screen::Dummy);
    ASSERT_TRUE(run.finished) << "the program hung; it said: " << run.errors;
    EXPECT_EQ(run.exitCode, 255) << run.errors;
    EXPECT_THAT(run.errors, HasSubstr(GetParam().message));
    // The game screen is built first: it has written the player's file once.
    EXPECT_TRUE(fs::exists(dir.path() / "lumavale.dat"));
}

INSTANTIATE_TEST_SUITE_P(Files, StartupFailure, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<Failure>& testCase) {
                             return std::string(testCase.param.name);
                         });

TEST(StartupWithoutADisplay, SaysSoAndFails) {
    ScratchGameDir dir;
    const ProgramRun run = RunProgram(dir.path(), AppProcess::Screen::None);
    ASSERT_TRUE(run.finished) << "the program hung; it said: " << run.errors;
    EXPECT_NE(run.exitCode, 0);
    EXPECT_THAT(run.errors, HasSubstr("Error: Can't register window class\n"));
    EXPECT_THAT(run.errors, HasSubstr("Lumavale could not open its window"));
    EXPECT_FALSE(fs::exists(dir.path() / "lumavale.dat"));
}

// A piece archive that cannot be read is not an error: the game runs, and
// pieces of the colour whose picture it holds are not drawn.
TEST(StartupWithAPieceArchiveMissing, PlaysWithoutThatPicture) {
    gametest::AppHarness app;
    // Skin 23, the first colour's by default, shows picture 24.
    app.dir().Remove("clp/set01/024.clp");
    ASSERT_TRUE(app.StartPlaying());
    EXPECT_TRUE(app.game().ballClips.at(24)->IsEmpty());
    const auto& screen = app.game().clips;
    int shown = 0;
    int hidden = 0;
    for (const auto& piece : app.game().board->cells) {
        ASSERT_NE(piece, nullptr);
        const bool listed =
            std::find(screen.begin(), screen.end(), piece->picture.get()) != screen.end();
        if (piece->colour == 1) {
            EXPECT_FALSE(listed);
            ++hidden;
        } else if (piece->colour > 1 && piece->colour < app.game().board->colors) {
            EXPECT_TRUE(listed);
            ++shown;
        }
    }
    EXPECT_GT(hidden, 0);
    EXPECT_GT(shown, 0);
}

} // namespace

// The real program on the private X server: the intro window, the game
// window after a key, a move played with the mouse and scored, and a start-up
// error that reaches the standard error stream.

#include "GameWindow.h"
#include "game/GameFiles.h"
#include "store/EncryptedTextFile.h"
#include "store/OConfig.h"
#include "support/AppProcess.h"
#include "support/AppScratchDir.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using e2e::Area;
using gametest::AppProcess;
using gametest::ScratchGameDir;

constexpr int kColumns = 10;
constexpr int kRows = 10;

// A saved square board of five ordinary colours on which nothing matches,
// except that swapping the third and fourth pieces of the top row makes
// three of colour 1: 1 1 2 1 becomes 1 1 1 2.
std::string SavedBoard() {
    std::ostringstream colours;
    colours << '[';
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            int colour = (column + 2 * row) % 5 + 1;
            if (row == 0 && column < 4)
                colour = column == 2 ? 2 : 1;
            colours << (row || column ? " " : "") << colour;
        }
    }
    colours << ']';
    OConfig saved;
    saved.values["gamelevel"] = "1";
    saved.values["gamesave.tc"] = "0";
    saved.values["gamesave.lastturnballs"] = colours.str();
    return saved.SaveToText();
}

void WritePlayerData() {
    const GameFiles files;
    OConfig data;
    data.SetInt("Game.Options.Autosave", 1);
    data.SetInt("Game.Options.GameKind", 0);
    data.SetInt("Game.Options.Level", 0);
    data.SetInt("Game.Options.Score", 0);
    data.SetInt("Game.Options.NewGameNeeded", 0);
    const int skins[] = {23, 16, 18, 29, 3, 6, 13, 19, 2};
    data.SetIntArray("Game.Options.Skins", skins, 9, ' ');
    data.SetString("savedgame", SavedBoard());
    ASSERT_TRUE(SaveEncryptedFile(files.playerDataFile.c_str(), data.SaveToText(),
                                  files.playerDataKey.c_str(), 8));
}

struct Cell {
    int left, top, width, height;
};

// Where the top-left cell of the novice square board stands in the window.
Cell FirstCell() {
    const GameFiles files;
    std::string text;
    EXPECT_TRUE(LoadEncryptedFile(files.configFile.c_str(), text, files.configKey.c_str(),
                                  static_cast<int>(files.configKey.size())));
    OConfig config;
    config.LoadFromString(text);
    return {config.GetInt("generic_novice.left", 0), config.GetInt("generic_novice.top", 0),
            config.GetInt("generic_novice.gridwidth", 0),
            config.GetInt("generic_novice.gridheight", 0)};
}

class GameE2E : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(xvfb::useFixtureDisplay(error)) << error;
        ASSERT_TRUE(xvfb::xdotool({"mousemove", "0", "0"}));
    }

    ScratchGameDir dir;
};

TEST_F(GameE2E, IntroThenTheGameWindowAndAMovePlayedWithTheMouseIsScored) {
    WritePlayerData();
    const Cell cell = FirstCell();
    AppProcess game(dir.path(), AppProcess::Screen::Inherited);

    ASSERT_TRUE(e2e::WindowShows(game.Pid(), e2e::IntroArea()))
        << "no 400 x 400 intro; the program said: " << game.Errors();
    ASSERT_TRUE(xvfb::xdotool({"key", "space"}));
    const int left = e2e::GameArea().x;
    const int top = e2e::GameArea().y;
    ASSERT_TRUE(e2e::WindowShows(game.Pid(), e2e::GameArea()))
        << "no 800 x 600 game window after a key";

    // The board and the score display, which come to rest (the side
    // panel's pictures never do).
    const Area board{left + cell.left, top + cell.top, kColumns * cell.width, kRows * cell.height};
    const Area score{left + 660, top + 455, 135, 45};
    ASSERT_TRUE(e2e::Settled(board)) << "the restored board never came to rest";
    // A press on the edge between the third and fourth pieces of the top
    // row picks that pair.
    const int pressX = left + cell.left + 3 * cell.width;
    const int pressY = top + cell.top + cell.height / 2;
    ASSERT_TRUE(xvfb::xdotool({"mousemove", std::to_string(pressX), std::to_string(pressY), "click",
                               "1", "mousemove", "0", "0"}));
    ASSERT_TRUE(e2e::Settled(board)) << "the board never came to rest after the move";
    ASSERT_TRUE(e2e::Settled(score)) << "the score never came to rest";
    ASSERT_TRUE(xvfb::xdotool({"key", "alt+F4"}));
    ASSERT_TRUE(game.WaitForEnd()) << "Alt+F4 did not end the game";
    EXPECT_EQ(game.ExitCode(), 0) << game.Errors();

    const GameFiles files;
    std::string text;
    ASSERT_TRUE(
        LoadEncryptedFile(files.playerDataFile.c_str(), text, files.playerDataKey.c_str(), 8));
    OConfig data;
    data.LoadFromString(text);
    EXPECT_GT(data.GetInt("Game.Options.Score", 0), 0);
    // The board saved at the end is the one after the move.
    OConfig before;
    before.LoadFromString(SavedBoard());
    OConfig after;
    after.LoadFromString(data.GetString("savedgame", ""));
    EXPECT_NE(after.values.at("gamesave.lastturnballs"),
              before.values.at("gamesave.lastturnballs"));
}

// On a desktop the message box is shown too, where SDL can show one (it needs
// the X server's core fonts, which a bare Xvfb lacks); the text is written
// first either way, and the player closes the box.
TEST_F(GameE2E, AnErrorAtStartUpReachesTheStandardErrorStreamOnADesktop) {
    dir.Remove("clp/i1.clp");
    AppProcess game(dir.path(), AppProcess::Screen::Inherited);
    ASSERT_TRUE(xvfb::waitFor([&] {
        return game.Errors().find("File i1.clp not found!!!\n") != std::string::npos;
    })) << "the program said: "
        << game.Errors();
    ASSERT_TRUE(e2e::ClosesErrorBox(game));
    EXPECT_EQ(game.ExitCode(), 255);
}

} // namespace

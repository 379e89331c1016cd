// The whole game as a player meets it: the real program on the private X
// server, started from a scratch copy of the data set, played with the mouse
// and the keyboard through xdotool, and judged by the window's geometry, by
// pixels of screenshots (a dialog there or gone, the score's digits changed,
// the board replaced) and by the player-data file read back after each exit.
//
// Three starts: a game with a move that scores and wins the level, then the
// options (changed and cancelled, changed and kept), the help scrolled, a
// pause and its end, the top ten, a restart with another kind and quitting;
// a second start that finds the game where it was left and plays a new game
// of every kind; a start on a board without a move, whose game over takes a
// name into the top ten. Where a move must score or a game must end, the
// player-data file holds a saved game made for it.
//
// With LUMAVALE_SCREENSHOTS set to a folder, the run leaves the README's two
// pictures there: screenshot.png (the game in play) and
// screenshot-dialog.png (the top ten with the new name).

#include "GameLayout.h"
#include "GameWindow.h"
#include "SavedSquareGame.h"
#include "boards/LevelParams.h"
#include "game/BoardFactory.h"
#include "game/GameScreenSupport.h"
#include "game/SavedGame.h"
#include "store/OConfig.h"
#include "support/AppHarness.h"

#include <cairo.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using e2e::Area;
using e2e::GameRun;
using e2e::Point;
using gametest::ScratchGameDir;

// A saved square game of the novice's first level (SavedSquareGame.h).
std::string SquareGame(bool withMove, int collected) {
    return e2e::SavedSquareGame(e2e::SquareNoviceColours(withMove, collected));
}

constexpr char kOtherModeScore[] = "15-12-126\tBob\t101\t7300\n";

// A player with autosave on, a saved square game at the novice level and a
// score of another mode.
void WritePlayerData(int score, const std::string& savedGame) {
    OConfig data = gametest::PlayerDataStore();
    data.SetInt("Game.Options.Music", 1);
    data.SetInt("Game.Options.Level", Difficulty::Novice);
    data.SetInt("Game.Options.Score", score);
    data.SetInt("Game.Options.GameKind", BoardKind::Generic);
    data.SetString("Game.Options.PlayerName", "");
    data.SetString("Game.Scores.Table", kOtherModeScore);
    data.SetString("savedgame", savedGame);
    gametest::WritePlayerData(data);
}

// Saves the area as a PNG file when the run is asked for the README's pictures.
void KeepPicture(const Area& area, const char* name) {
    const char* folder = std::getenv("LUMAVALE_SCREENSHOTS");
    if (!folder)
        return;
    std::vector<std::uint32_t> pixels = e2e::Shot(area);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(area.width) * area.height);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_RGB24, area.width,
        area.height, area.width * 4);
    const std::string path = (fs::path(folder) / name).string();
    EXPECT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS) << path;
    cairo_surface_destroy(surface);
}

class PlayerFlow : public e2e::XvfbTest {
protected:
    // The game started on the folder, through the intro to the game window.
    void StartToGame(std::unique_ptr<GameRun>& run) {
        run = std::make_unique<GameRun>(dir.path());
        ASSERT_TRUE(run->ShowsIntro()) << run->Errors();
        ASSERT_TRUE(xvfb::waitFor([&] { return Varied(Shot(e2e::IntroArea())); }))
            << "the intro shows no picture";
        ASSERT_TRUE(run->EntersGame()) << run->Errors();
    }

    static void Click(const Point& point) { ASSERT_TRUE(e2e::Click(point)); }
    static void Key(const std::string& key) { ASSERT_TRUE(xvfb::xdotool({"key", key})); }

    std::vector<std::uint32_t> Shot(const Area& area) const { return e2e::Shot(area); }
    std::vector<std::uint32_t> InWindow(const Area& area) const { return e2e::InGame(area); }

    // Polls until the area of the window differs from the picture, or looks
    // like it again. The play area's backdrop shimmers a little on its own,
    // so pictures are compared channel by channel with a tolerance.
    bool Changes(const Area& area, const std::vector<std::uint32_t>& from) const {
        return xvfb::waitFor([&] { return Likeness(InWindow(area), from) < 0.98; });
    }
    bool Returns(const Area& area, const std::vector<std::uint32_t>& to) const {
        return xvfb::waitFor([&] { return Likeness(InWindow(area), to) >= 0.98; });
    }
    // The share of pixels whose channels all lie within the tolerance.
    static double Likeness(const std::vector<std::uint32_t>& a,
                           const std::vector<std::uint32_t>& b) {
        if (a.size() != b.size() || a.empty())
            return 0;
        constexpr int kTolerance = 32;
        std::size_t alike = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            bool near = true;
            for (int shift : {0, 8, 16}) {
                const int difference = static_cast<int>((a[i] >> shift) & 0xFF) -
                                       static_cast<int>((b[i] >> shift) & 0xFF);
                near = near && std::abs(difference) <= kTolerance;
            }
            alike += near;
        }
        return static_cast<double>(alike) / static_cast<double>(a.size());
    }

    // The area has come to rest; its picture then.
    std::vector<std::uint32_t> AtRest(const Area& area) const {
        EXPECT_TRUE(e2e::Settled(e2e::OnScreen(area, window)));
        return InWindow(area);
    }
    // A board full of pieces at rest, past any moment of stillness while
    // pieces fly off or rise; its picture then.
    std::vector<std::uint32_t> FullBoard(const Area& area) const {
        std::vector<std::uint32_t> board;
        EXPECT_TRUE(xvfb::waitFor(
            [&] {
                board = AtRest(area);
                return Covered(board) >= 0.2;
            },
            std::chrono::seconds(60)))
            << "the board never filled";
        return board;
    }
    // The share of bright pixels: pieces on the dark backdrop.
    static double Covered(const std::vector<std::uint32_t>& picture) {
        const auto bright = std::count_if(picture.begin(), picture.end(), [](std::uint32_t pixel) {
            return ((pixel >> 16) & 0xFF) > 0x60 || ((pixel >> 8) & 0xFF) > 0x60 ||
                   (pixel & 0xFF) > 0x60;
        });
        return picture.empty() ? 0 : static_cast<double>(bright) / picture.size();
    }

    // More than a handful of colours: a picture, not a plain fill.
    static bool Varied(const std::vector<std::uint32_t>& pixels) {
        std::vector<std::uint32_t> colours(pixels);
        std::sort(colours.begin(), colours.end());
        return std::unique(colours.begin(), colours.end()) - colours.begin() > 16;
    }

    std::string HowItLooks(const e2e::DialogLook& dialog) const {
        return "the dialog's pictures match " +
               std::to_string(dialog.Match(InWindow(dialog.area))) + " of its area";
    }

    // Opens a dialog with a click and waits until it shows; `under` is what
    // its area showed before.
    void Open(const Point& button, const e2e::DialogLook& dialog,
              std::vector<std::uint32_t>& under) {
        under = InWindow(dialog.area);
        ASSERT_FALSE(dialog.ShownIn(under));
        Click(button);
        ASSERT_TRUE(e2e::Shows(dialog)) << HowItLooks(dialog);
    }

    ScratchGameDir dir;
    const Area window = e2e::GameArea();
};

TEST_F(PlayerFlow, AGameWonAndLeftThenFoundAgainAndAGameOverWithANameInTheTopTen) {
    const Area square = layout->board[BoardKind::Generic];
    const Area blocks = layout->board[BoardKind::GenericEx];
    std::vector<std::uint32_t> restartedBoard;
    {
        SCOPED_TRACE("first start: a move that scores wins the level; dialogs; a pause");
        WritePlayerData(120, SquareGame(true, 3));
        std::unique_ptr<GameRun> run;
        ASSERT_NO_FATAL_FAILURE(StartToGame(run));
        const auto restored = FullBoard(square);
        const auto score = AtRest(layout->score);

        // The move: the edge between the third and fourth pieces of the top row.
        OConfig config = gametest::ReadGameConfig();
        const int cell = config.GetInt("generic_novice.gridwidth", 0);
        ASSERT_NO_FATAL_FAILURE(Click({square.x + 3 * cell, square.y + cell / 2}));
        ASSERT_TRUE(Changes(square, restored)) << "the move did nothing";
        FullBoard(square);
        const auto wonScore = AtRest(layout->score);
        EXPECT_NE(wonScore, score) << "the score's digits did not change";
        KeepPicture(window, "screenshot.png");

        std::vector<std::uint32_t> under;
        // Options: one change cancelled, another kept (OK writes the file).
        const Area optionsArea = layout->optionsDialog.area;
        ASSERT_NO_FATAL_FAILURE(Open(layout->options, layout->optionsDialog, under));
        const Area soundBox = layout->soundCheckArea;
        const auto unticked = InWindow(soundBox);
        ASSERT_NO_FATAL_FAILURE(Click(layout->soundCheck));
        ASSERT_TRUE(Changes(soundBox, unticked)) << "the sound box did not change";
        ASSERT_NO_FATAL_FAILURE(Click(layout->optionsCancel));
        ASSERT_TRUE(Returns(optionsArea, under)) << "Cancel left the dialog up";
        ASSERT_NO_FATAL_FAILURE(Open(layout->options, layout->optionsDialog, under));
        ASSERT_NO_FATAL_FAILURE(Click(layout->musicCheck));
        ASSERT_NO_FATAL_FAILURE(Click(layout->optionsOk));
        // On a level past the first the pieces may change their pictures:
        // OK hands the board the player's set again, without the level's
        // rotation of it.
        ASSERT_TRUE(e2e::Leaves(layout->optionsDialog)) << "OK left the dialog up";
        const auto board = FullBoard(square);
        OConfig saved;
        ASSERT_TRUE(gametest::ReadPlayerData(saved));
        EXPECT_EQ(saved.GetInt("Game.Options.Music", -1), 0);
        EXPECT_EQ(saved.GetInt("Game.Options.Sound", -1), 1);

        // The help, a page down and closed.
        const Area helpArea = layout->helpDialog.area;
        ASSERT_NO_FATAL_FAILURE(Open(layout->help, layout->helpDialog, under));
        const auto firstPage = InWindow(helpArea);
        ASSERT_NO_FATAL_FAILURE(Key("Next"));
        ASSERT_TRUE(Changes(helpArea, firstPage)) << "Page Down did not scroll";
        ASSERT_NO_FATAL_FAILURE(Key("Return"));
        ASSERT_TRUE(Returns(helpArea, under)) << "Enter left the help up";

        // A pause: a board plays by itself and the score shows 0; a key
        // brings the game back as it stood, with its score.
        ASSERT_NO_FATAL_FAILURE(Click(layout->pause));
        ASSERT_TRUE(Changes(square, board)) << "no board plays during the pause";
        ASSERT_TRUE(Changes(layout->score, wonScore)) << "the pause did not show its score";
        ASSERT_NO_FATAL_FAILURE(Key("space"));
        ASSERT_TRUE(Returns(square, board)) << "the game did not come back";
        ASSERT_TRUE(Returns(layout->score, wonScore)) << "the score did not come back";

        // The top ten, shown and closed.
        ASSERT_NO_FATAL_FAILURE(Open(layout->top10, layout->top10Dialog, under));
        ASSERT_NO_FATAL_FAILURE(Key("Return"));
        ASSERT_TRUE(Returns(layout->top10Dialog.area, under)) << "Enter left the top ten up";

        // Another kind while the game has a score: asked first, then a new game.
        ASSERT_NO_FATAL_FAILURE(Open(layout->selector[2], layout->restartDialog, under));
        ASSERT_NO_FATAL_FAILURE(Key("Return"));
        restartedBoard = FullBoard(blocks);

        ASSERT_NO_FATAL_FAILURE(Click(layout->quit));
        ASSERT_TRUE(run->process().WaitForEnd()) << "Quit did not end the game";
        EXPECT_EQ(run->process().ExitCode(), 0) << run->Errors();
        ASSERT_TRUE(gametest::ReadPlayerData(saved));
        EXPECT_EQ(saved.GetInt("Game.Options.GameKind", -1), BoardKind::GenericEx);
        EXPECT_EQ(saved.GetInt("Game.Options.Music", -1), 0);
        EXPECT_EQ(saved.GetInt("Game.Options.Sound", -1), 1);
        EXPECT_NE(saved.GetString("Game.Scores.Table", "").find(kOtherModeScore),
                  std::string::npos);
        OConfig record;
        record.LoadFromString(saved.GetString("savedgame", ""));
        EXPECT_TRUE(IsRestorableSavedGame(record, config, "genericex_novice"));
    }
    {
        SCOPED_TRACE("second start: the game as it was left, then a new game of every kind");
        std::unique_ptr<GameRun> run;
        ASSERT_NO_FATAL_FAILURE(StartToGame(run));
        ASSERT_TRUE(Returns(blocks, restartedBoard)) << "the game left is not the one shown";
        for (int kind : {BoardKind::HoneyComb, BoardKind::HoneyCombEx, BoardKind::Generic}) {
            SCOPED_TRACE("kind " + std::to_string(kind));
            const Area area = layout->board[kind];
            const auto before = InWindow(area);
            ASSERT_NO_FATAL_FAILURE(Click(layout->selector[kind]));
            ASSERT_TRUE(Changes(area, before)) << "no new board";
            FullBoard(area);
        }
        ASSERT_TRUE(run->Quits()) << run->Errors();
        OConfig saved;
        ASSERT_TRUE(gametest::ReadPlayerData(saved));
        EXPECT_EQ(saved.GetInt("Game.Options.GameKind", -1), BoardKind::Generic);
    }
    {
        SCOPED_TRACE("third start: no move is left, game over, a name into the top ten");
        WritePlayerData(5000, SquareGame(false, 0));
        std::unique_ptr<GameRun> run;
        ASSERT_NO_FATAL_FAILURE(StartToGame(run));
        ASSERT_TRUE(e2e::Shows(layout->gameOverDialog)) << HowItLooks(layout->gameOverDialog);
        // The name field holds "Anonymous", the caret before it.
        for (int i = 0; i < 9; ++i)
            ASSERT_NO_FATAL_FAILURE(Key("Delete"));
        ASSERT_TRUE(xvfb::xdotool({"type", "--delay", "30", "Ada Lovelace"}));
        ASSERT_NO_FATAL_FAILURE(Key("Return"));
        ASSERT_TRUE(e2e::Shows(layout->top10Dialog)) << HowItLooks(layout->top10Dialog);
        KeepPicture(window, "screenshot-dialog.png");
        ASSERT_NO_FATAL_FAILURE(Key("Return"));
        ASSERT_TRUE(run->Quits()) << run->Errors();
        OConfig saved;
        ASSERT_TRUE(gametest::ReadPlayerData(saved));
        const std::string table = saved.GetString("Game.Scores.Table", "");
        EXPECT_NE(table.find("\tAda Lovelace\t0\t5000\n"), std::string::npos) << table;
        EXPECT_NE(table.find(kOtherModeScore), std::string::npos) << table;
    }
}

// Without a sound device, or without a soundfont for the music, the game says
// so once on the standard error stream and plays on: the intro, a board, and
// Alt+F4 ending it with 0.
struct Silence {
    const char* name;
    const char* variable;
    const char* value;
    const char* message;
};

const Silence kSilences[] = {
    {"NoSoundDevice", "SDL_AUDIODRIVER", "no-such-driver", "Lumavale: no sound device ("},
    {"NoSoundFont", "SDL_SOUNDFONTS", "/nonexistent/none.sf2",
     "Lumavale: no General MIDI soundfont (install timgm6mb-soundfont"},
};

class SilentGame : public PlayerFlow, public testing::WithParamInterface<Silence> {};

TEST_P(SilentGame, SaysSoOnceAndPlaysOn) {
    const Silence& silence = GetParam();
    GameRun run(dir.path(), {{silence.variable, silence.value}});
    ASSERT_TRUE(run.ShowsIntro()) << run.Errors();
    ASSERT_TRUE(run.EntersGame()) << run.Errors();
    FullBoard(layout->board[BoardKind::Generic]);
    ASSERT_TRUE(run.Quits()) << run.Errors();
    const std::string errors = run.Errors();
    const auto said = errors.find(silence.message);
    ASSERT_NE(said, std::string::npos) << errors;
    EXPECT_EQ(errors.find(silence.message, said + 1), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(Without, SilentGame, testing::ValuesIn(kSilences),
                         [](const testing::TestParamInfo<Silence>& testCase) {
                             return std::string(testCase.param.name);
                         });

} // namespace

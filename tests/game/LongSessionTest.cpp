// A long evening at the game screen: thousands of turns played with the
// mouse on every kind of board, with the dialogs and pauses between them
// (restart asked and refused or granted, another kind chosen, quitting asked
// and refused, a pause, the options cancelled and kept, the help paged, the
// top ten), games ending in their game-over dialog and new ones starting. The heap in use after
// each new game must not grow from the first part of the session to the last, and the sanitizer
// build's leak check sees the whole session.
//
// LUMAVALE_SESSION_TURNS sets the number of turns; scripts/soak plays 2,000
// and more.

#include "GameScreenSupport.h"
#include "boards/CGenericGridEx.h"
#include "boards/CHoneyCombEx.h"
#include "framework/controls/ARadioGroup.h"
#include "framework/controls/OClipButton.h"
#include "framework/controls/OClipCheckBox.h"
#include "game/AOptionsWnd.h"
#include "game/BattleField.h"
#include "game/GameGlobals.h"
#include "platform/Keys.h"
#include "support/AppHarness.h"
#include "support/SoakVariables.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <malloc.h>
#include <sstream>
#include <string>

namespace gametest {
namespace {

// The sanitizers' allocators keep freed memory aside on purpose, so the heap
// in use says nothing about the game there; their leak check does instead.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kHeapIsMeasured = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kHeapIsMeasured = false;
#else
constexpr bool kHeapIsMeasured = true;
#endif
#else
constexpr bool kHeapIsMeasured = true;
#endif

constexpr int kTurnsBetweenDialogs = 8;

std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The process's peak resident memory so far, from /proc/self/status.
long PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

struct Press {
    int x = 0;
    int y = 0;
};

// Where a player presses for the move the board's own search finds: between
// the two pieces of a swap, on the corner at the middle of a block, on the
// point of a triangle. Turning boards are tried with the left button
// (clockwise) first.
std::optional<Press> MoveOf(CGenericGrid& board) {
    if (board.state != BoardState::Idle || !board.FindMove())
        return std::nullopt;
    if (auto* blocks = dynamic_cast<CGenericGridEx*>(&board)) {
        Press press;
        board.CellToPixel(blocks->blockBottomRight, press.x, press.y);
        return press;
    }
    if (auto* triangles = dynamic_cast<CHoneyCombEx*>(&board)) {
        const std::vector<int> found(triangles->triangleCells, triangles->triangleCells + 3);
        const HexLayout layout{board.left,   board.top,       board.width,
                               board.height, board.gridWidth, board.gridHeight};
        for (int i = 0; i < layout.ProbeRows(); ++i) {
            for (int j = 0; j < layout.ProbeColumns(); ++j) {
                Press press;
                layout.ProbePoint(i, j, press.x, press.y);
                if (triangles->PickTriangle(press.x, press.y) &&
                    std::equal(found.begin(), found.end(), triangles->triangleCells))
                    return press;
            }
        }
        return std::nullopt;
    }
    const auto* hexagons = dynamic_cast<CHoneyComb*>(&board);
    const auto [x, y] = hexagons
                            ? MidPoint(board, hexagons->hexHintCell, hexagons->hexHintNeighbour)
                            : MidPoint(board, board.hintCell, board.hintNeighbour);
    return Press{x, y};
}

class LongSession : public testing::Test {
protected:
    void SetUp() override {
        OConfig data = PlayerDataStore();
        // Without autosave, quitting asks first.
        data.SetInt("Game.Options.Autosave", 0);
        data.SetInt("Game.Options.GameKind", 0);
        WritePlayerData(data);
        ASSERT_TRUE(app.StartGame());
    }

    BattleField& game() { return app.game(); }
    bool OnGameScreen() { return app.current() == g_battleField; }

    // Plays one turn with the mouse when the board waits for one; answers
    // whatever dialog stands in the way; otherwise lets time pass.
    void Step() {
        if (!OnGameScreen()) {
            app.Key(platform::vk::Return);
            return;
        }
        CGenericGrid* board = game().board.get();
        const std::optional<Press> press = board ? MoveOf(*board) : std::nullopt;
        if (!press) {
            app.Tick();
            return;
        }
        app.LeftClick(press->x, press->y);
        if (board->state == BoardState::Idle) {
            app.RightDown(press->x, press->y);
            app.RightUp(press->x, press->y);
        }
        if (board->state != BoardState::Idle)
            ++turns;
        app.Tick();
    }

    // Something a player does between turns, in turn.
    void Interlude() {
        ASSERT_TRUE(app.TickUntil([&] { return OnGameScreen(); }));
        switch (interludes++ % 9) {
        case 0: // restart asked, and refused
            app.ClickOn(game(), *game().startButton);
            app.Key(platform::vk::Escape);
            break;
        case 1: // quitting asked, and refused
            app.ClickOn(game(), *game().quitButton);
            app.Key(platform::vk::Escape);
            break;
        case 2: { // another kind, a new game of it
            const OClip& box = *game().kindSelector->boxes[(game().gameKind + 1) % 4];
            app.ClickOn(game(), box);
            app.Key(platform::vk::Return);
            break;
        }
        case 3: // a pause while the board plays by itself, ended by a key
            app.ClickOn(game(), *game().pauseButton);
            for (int tick = 0; tick < 300; ++tick)
                app.Tick();
            app.Key(platform::vk::Space);
            break;
        case 4: // the options, a change cancelled
            app.ClickOn(game(), *game().optionsButton);
            app.ClickOn(*g_optionsWnd, *g_optionsWnd->soundCheck);
            app.Key(platform::vk::Escape);
            break;
        case 5: // the options, kept
            app.ClickOn(game(), *game().optionsButton);
            app.Key(platform::vk::Return);
            break;
        case 6: // the help, two pages down
            app.ClickOn(game(), *game().helpButton);
            app.Key(platform::vk::Next);
            app.Key(platform::vk::Next);
            app.Key(platform::vk::Return);
            break;
        case 7: // the top ten
            app.ClickOn(game(), *game().top10Button);
            app.Key(platform::vk::Escape);
            break;
        case 8: // restart granted
            app.ClickOn(game(), *game().startButton);
            app.Key(platform::vk::Return);
            break;
        }
        ASSERT_TRUE(OnGameScreen()) << "a dialog stayed open";
        // A game that ended meanwhile shows its game over, answered as in Step.
        // A cascade on the last levels can run for a minute of game time and
        // more (seventeen rounds seen on the hexagons' fifteenth).
        constexpr int kTicksToRest = 20000;
        ASSERT_TRUE(app.TickUntil(
            [&] {
                if (!OnGameScreen())
                    app.Key(platform::vk::Return);
                return OnGameScreen() && game().board && game().board->state == BoardState::Idle;
            },
            kTicksToRest))
            << "the board never came to rest after interlude " << (interludes - 1) % 9 << ": "
            << Where();
        // What the headless backends record grows with the session; the
        // game's own memory must not.
        app.display().forgetRecords();
        app.fonts().forgetRecords();
        heap.push_back(HeapInUse());
    }

    // What stood still, for a failure's message.
    std::string Where() {
        std::ostringstream where;
        where << (OnGameScreen() ? "on the game screen" : "a dialog open") << ", kind "
              << game().gameKind << ", level " << game().levelNumber << ", "
              << (game().paused ? "paused, " : "") << "board state "
              << (game().board ? static_cast<int>(game().board->state) : -1) << ", turn " << turns;
        return where.str();
    }

    AppHarness app;
    long turns = 0;
    int interludes = 0;
    std::vector<std::size_t> heap;
};

TEST_F(LongSession, ThousandsOfTurnsWithDialogsBetweenThemKeepMemoryFlat) {
    const long wanted = test_support::RunLength("LUMAVALE_SESSION_TURNS", 80);
    // The first quarter warms up (the largest board of each kind, the
    // records of sounds played); after it nothing may grow.
    const long warmUp = wanted / kTurnsBetweenDialogs / 4;
    long nextInterlude = kTurnsBetweenDialogs;
    long peakAfterWarmUp = 0;
    for (long steps = 0; turns < wanted; ++steps) {
        ASSERT_LT(steps, wanted * 500) << "turns stopped coming after " << turns;
        Step();
        if (turns >= nextInterlude) {
            ASSERT_NO_FATAL_FAILURE(Interlude());
            nextInterlude = turns + kTurnsBetweenDialogs;
            if (interludes == warmUp)
                peakAfterWarmUp = PeakResidentKb();
        }
    }
    const long peakAtEnd = PeakResidentKb();
    std::cout << "long session: " << turns << " turns, " << interludes
              << " dialog interludes; heap in use after the first new game "
              << (heap.empty() ? 0 : heap.front()) << " bytes, after the last "
              << (heap.empty() ? 0 : heap.back()) << " bytes; peak resident " << peakAfterWarmUp
              << " kB after the warm-up, " << peakAtEnd << " kB at the end\n";
    if (!kHeapIsMeasured || heap.size() < 40)
        return;
    // Boards of different kinds and levels differ in size: the last quarter
    // of the session may hold no more than the second did at its largest.
    const std::size_t quarter = heap.size() / 4;
    const std::size_t settled =
        *std::max_element(heap.begin() + quarter, heap.begin() + 2 * quarter);
    const std::size_t late = *std::max_element(heap.end() - quarter, heap.end());
    constexpr std::size_t kSlackBytes = 64 * 1024;
    EXPECT_LE(late, settled + kSlackBytes) << "the heap grew over the session";
    constexpr long kSlackKb = 1024;
    EXPECT_LE(peakAtEnd, peakAfterWarmUp + kSlackKb) << "the peak grew over the session";
}

} // namespace
} // namespace gametest

#pragma once

// Helpers for the game screen's tests: reading a board's colours, finding a
// swap that matches, and writing player-data files whose saved game fits the
// shipped levels.

#include "boards/CGenericGrid.h"
#include "boards/LevelParams.h"
#include "framework/controls/AClipNum.h"
#include "framework/screen/OClip.h"
#include "game/BattleField.h"
#include "game/BoardFactory.h"
#include "store/OConfig.h"
#include "support/AppHarness.h"

#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace gametest {

// The class of a board.
inline std::type_index TypeOf(const CGenericGrid& board) {
    return std::type_index(typeid(board));
}

// The colour of every cell, -1 for an empty one.
inline std::vector<int> BoardColours(const CGenericGrid& board) {
    std::vector<int> colours;
    for (const auto& ball : board.cells)
        colours.push_back(ball ? ball->colour : -1);
    return colours;
}

// Whether a straight run of at least lineLen pieces of one ordinary colour
// passes through the cell.
inline bool RunThrough(const std::vector<int>& colours, int width, int height, int lineLen,
                       int cell) {
    const int colour = colours[cell];
    const int column = cell % width;
    const int row = cell / width;
    const auto same = [&](int c, int r) {
        return c >= 0 && c < width && r >= 0 && r < height && colours[r * width + c] == colour;
    };
    for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}}) {
        int length = 1;
        for (int step = 1; same(column + dc * step, row + dr * step); ++step)
            ++length;
        for (int step = 1; same(column - dc * step, row - dr * step); ++step)
            ++length;
        if (length >= lineLen)
            return true;
    }
    return false;
}

// Two neighbouring cells of a square board whose swap makes a run of plain
// colours (no joker, no collect piece), read from the cells alone.
inline std::optional<std::pair<int, int>> FindMatchingSwap(const CGenericGrid& board) {
    const std::vector<int> colours = BoardColours(board);
    const auto plain = [&](int cell) { return colours[cell] > 0 && colours[cell] < board.colors; };
    for (int cell = 0; cell < static_cast<int>(colours.size()); ++cell) {
        const int column = cell % board.width;
        const int partners[] = {
            column + 1 < board.width ? cell + 1 : -1,
            cell + board.width < static_cast<int>(colours.size()) ? cell + board.width : -1};
        for (int partner : partners) {
            if (partner < 0 || !plain(cell) || !plain(partner) || colours[cell] == colours[partner])
                continue;
            std::vector<int> swapped = colours;
            std::swap(swapped[cell], swapped[partner]);
            if (RunThrough(swapped, board.width, board.height, board.lineLen, cell) ||
                RunThrough(swapped, board.width, board.height, board.lineLen, partner))
                return std::pair{cell, partner};
        }
    }
    return std::nullopt;
}

// The point halfway between the centres of two cells of a square board: the
// two pieces nearest to it are those two.
inline std::pair<int, int> MidPoint(CGenericGrid& board, int cellA, int cellB) {
    int ax = 0, ay = 0, bx = 0, by = 0;
    board.CellToPixel(cellA, ax, ay);
    board.CellToPixel(cellB, bx, by);
    return {(ax + bx) / 2 + board.gridWidth / 2, (ay + by) / 2 + board.gridHeight / 2};
}

// A saved game for the level of the prefix whose colours hold no run: each
// cell's colour differs from its right and lower neighbours'.
inline OConfig SavedGameRecord(OConfig& gameConfig, const std::string& prefix, int level) {
    const LevelSetup setup = WalkToLevel(LevelParams::Read(gameConfig, prefix), level);
    const int ordinary = setup.colors - 1;
    std::vector<int> colours;
    for (int row = 0; row < setup.height; ++row) {
        for (int column = 0; column < setup.width; ++column)
            colours.push_back(1 + (column + 2 * row) % ordinary);
    }
    OConfig record;
    record.SetIntArray("gamesave.lastturnballs", colours.data(), static_cast<int>(colours.size()),
                       ' ');
    record.SetInt("gamesave.tc", 7);
    record.SetInt("gamelevel", level);
    return record;
}

// A complete player-data store as the game writes it.
inline OConfig PlayerDataStore() {
    OConfig data;
    data.SetInt("Game.Options.Autosave", 1);
    data.SetInt("Game.Options.Sound", 1);
    data.SetInt("Game.Options.SoundVolume", 40000);
    data.SetInt("Game.Options.Music", 0);
    data.SetInt("Game.Options.MusicVolume", 20000);
    data.SetInt("Game.Options.Paused", 0);
    data.SetInt("Game.Options.Level", 1);
    data.SetInt("Game.Options.GameSpeed", 4);
    data.SetInt("Game.Options.Score", 1234);
    data.SetInt("Game.Options.GameKind", 2);
    data.SetString("Game.Options.PlayerName", "Ada");
    data.SetInt("Game.Options.NewGameNeeded", 0);
    data.SetInt("Game.Options.WindowMode", 0);
    const int skins[] = {1, 2, 3, 4, 5, 6, 7, 8, 38};
    data.SetIntArray("Game.Options.Skins", skins, 9, ' ');
    data.SetString("Game.Scores.Table", "16-12-126\tAda\t201\t900\n"
                                        "15-12-126\tBob\t0\t300\n");
    return data;
}

// The same store with a saved game of its kind and difficulty at the level.
inline OConfig PlayerDataWithSavedGame(int level) {
    OConfig data = PlayerDataStore();
    OConfig config = ReadGameConfig();
    const std::string prefix =
        LevelPrefix(data.GetInt("Game.Options.GameKind", 0), data.GetInt("Game.Options.Level", 0));
    OConfig record = SavedGameRecord(config, prefix, level);
    data.SetString("savedgame", record.SaveToText());
    return data;
}

// Ticks until the board waits for a move.
inline bool TickUntilIdle(AppHarness& app) {
    return app.TickUntil(
        [&] { return app.game().board && app.game().board->state == BoardState::Idle; });
}

// The saved game as the running board would write it now.
inline OConfig SavedGameNow(BattleField& game) {
    OConfig record;
    game.SaveGameTo(&record);
    return record;
}

// The saved game a player-data store holds; empty when it holds none.
inline OConfig SavedGameIn(OConfig& data) {
    OConfig record;
    record.LoadFromString(data.GetString("savedgame", ""));
    return record;
}

// A run that ended (closed, or saved while it ran) and the next start: the
// player-data file the first run left, written into the next one's folder
// before it starts and goes on to the game screen.
inline std::string PlayerDataLeftBy(const AppHarness& run) {
    return run.dir().Read("lumavale.dat");
}

inline bool StartGameAgain(AppHarness& next, const std::string& playerData) {
    next.dir().Write("lumavale.dat", playerData);
    return next.StartGame();
}

// The digit each place of a score display shows.
inline std::vector<int> ShownDigits(const AClipNum& display) {
    std::vector<int> digits;
    for (const OClip* digit : display.digits)
        digits.push_back(digit->currentState);
    return digits;
}

} // namespace gametest

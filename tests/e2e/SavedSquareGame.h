#pragma once

// A saved square game of the novice's first level, for real-program runs
// that play a move the test knows the outcome of.

#include "boards/LevelParams.h"
#include "game/GameScreenSupport.h"
#include "game/SavedGame.h"
#include "store/OConfig.h"

#include <string>
#include <vector>

namespace e2e {

// The level's colours, on a pattern where no swap makes a run of three;
// `withMove` changes the top row to 1 1 2 1 so that swapping its third and
// fourth pieces makes 1 1 1; `collected` collect pieces stand in the bottom
// row, so that the first move that scores wins the level.
inline std::vector<int> SquareNoviceColours(bool withMove, int collected) {
    OConfig config = gametest::ReadGameConfig();
    const LevelSetup setup = WalkToLevel(LevelParams::Read(config, "generic_novice"), 1);
    std::vector<int> colours;
    for (int row = 0; row < setup.height; ++row) {
        for (int column = 0; column < setup.width; ++column)
            colours.push_back((column + 2 * row) % 5 + 1);
    }
    if (withMove) {
        for (int column = 0; column < 4; ++column)
            colours[column] = column == 2 ? 2 : 1;
    }
    for (int i = 0; i < collected; ++i)
        colours[colours.size() - 1 - 2 * i] = setup.colors;
    return colours;
}

// The saved-game record of those colours on the first level, as text.
inline std::string SavedSquareGame(const std::vector<int>& colours) {
    OConfig record;
    record.SetInt(saved_game::kLevelKey, 1);
    record.SetInt("gamesave.tc", 0);
    record.SetIntArray(saved_game::kColoursKey, colours.data(), static_cast<int>(colours.size()),
                       ' ');
    return record.SaveToText();
}

} // namespace e2e

#pragma once

#include <string>

class OConfig;

// The running game as a store of three keys: the board's colours at the end of
// its last completed turn and its cycle counter (written by the board itself)
// and the level, counted from 1. Kind, difficulty, skins and score are options
// of the same file.
namespace saved_game {
inline constexpr char kLevelKey[] = "gamelevel";
inline constexpr char kColoursKey[] = "gamesave.lastturnballs";
} // namespace saved_game

// Whether the record can be played on with the configuration of the prefix:
// a level the game reaches, and a colour for every cell of that level's board
// within its colour count. Anything else is not a game to continue.
bool IsRestorableSavedGame(OConfig& record, OConfig& gameConfig, const std::string& prefix);

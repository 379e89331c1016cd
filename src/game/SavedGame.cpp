/*
 * Decides whether a stored game can be continued by checking its level first and then its board,
 * since the level determines the board's size and colour count.
 */
#include "game/SavedGame.h"

#include "boards/LevelParams.h"
#include "store/OConfig.h"

#include <algorithm>
#include <memory>

bool IsRestorableSavedGame(OConfig& record, OConfig& gameConfig, const std::string& prefix) {
    if (prefix.empty())
        return false;
    const LevelParams params = LevelParams::Read(gameConfig, prefix);
    const int level = record.GetInt(saved_game::kLevelKey, 0);
    if (record.failed || !params.IsReachableLevel(level))
        return false;
    const LevelSetup setup = WalkToLevel(params, level);
    int count = 0;
    const std::unique_ptr<int[]> colours(record.GetIntArray(saved_game::kColoursKey, &count, ' '));
    // The count must match exactly: a 9 by 9 board needs 81 values.
    if (!colours || count != setup.width * setup.height)
        return false;
    // Zero is accepted besides 1 to colors, so with 5 colours the value 6 is refused.
    return std::all_of(colours.get(), colours.get() + count,
                       [&](int colour) { return colour >= 0 && colour <= setup.colors; });
}

/*
 * Tests nine skins for range and for repeats, sorting a copy so the caller's order is kept.
 */
#include "game/PlayerOptions.h"

#include <algorithm>

bool IsSkinSet(const std::array<int, 9>& skins) {
    const bool inRange = std::all_of(skins.begin(), skins.end(), [](int skin) {
        return skin >= 0 && skin < kOrdinaryPictureCount;
    });
    std::array<int, 9> sorted = skins;
    std::sort(sorted.begin(), sorted.end());
    // Equal values are neighbours only once sorted.
    const bool distinct = std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
    return inRange && distinct;
}

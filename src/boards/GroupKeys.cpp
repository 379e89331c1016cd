/*
 * Builds order-independent text keys for cell groups and counts the distinct ones.
 */
#include "boards/GroupKeys.h"

#include <algorithm>

std::string GroupKey(std::vector<int> cells) {
    std::sort(cells.begin(), cells.end());
    std::string key;
    for (int cell : cells)
        key += std::to_string(cell) + '-';
    return key;
}

int CountDistinctKeys(std::vector<std::string> keys) {
    // Sorting brings equal keys together; std::unique drops only adjacent repeats.
    std::sort(keys.begin(), keys.end());
    return static_cast<int>(std::unique(keys.begin(), keys.end()) - keys.begin());
}

#pragma once

#include <string>
#include <vector>

// Keys of the groups the turning boards find: the group's cells in ascending
// order, each followed by "-" ("5-12-13-"), so that one group reached from
// any of its cells or by any turn gives one key.
std::string GroupKey(std::vector<int> cells);

// The number of different keys in the list.
int CountDistinctKeys(std::vector<std::string> keys);

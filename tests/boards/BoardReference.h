#pragma once

// Plain re-statements of the square rules for boards without jokers, written
// apart from the board so that tests can compare the board with them on many
// random positions.

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace boards_test {

struct Grid {
    std::vector<int> colours;
    int width;
    int height;
    int at(int column, int row) const { return colours[row * width + column]; }
};

// The maximal row and column runs of equal colour through the cell, as keys
// ("12-13-14-"), when they are at least lineLen long; the collect piece
// never runs.
inline std::vector<std::string> RunsThrough(const Grid& g, int cell, int lineLen, int collect) {
    std::vector<std::string> keys;
    const int column = cell % g.width;
    const int row = cell / g.width;
    const int colour = g.colours[cell];
    if (colour == collect)
        return keys;
    auto keyOf = [](const std::vector<int>& run) {
        std::string key;
        for (int c : run)
            key += std::to_string(c) + '-';
        return key;
    };
    int first = column;
    while (first > 0 && g.at(first - 1, row) == colour)
        --first;
    std::vector<int> run;
    for (int c = first; c < g.width && g.at(c, row) == colour; ++c)
        run.push_back(row * g.width + c);
    if (static_cast<int>(run.size()) >= lineLen)
        keys.push_back(keyOf(run));
    run.clear();
    first = row;
    while (first > 0 && g.at(column, first - 1) == colour)
        --first;
    for (int r = first; r < g.height && g.at(column, r) == colour; ++r)
        run.push_back(r * g.width + column);
    if (static_cast<int>(run.size()) >= lineLen)
        keys.push_back(keyOf(run));
    return keys;
}

inline bool HasReadyRun(const Grid& g, int lineLen, int collect) {
    for (int cell = 0; cell < g.width * g.height; ++cell) {
        if (!RunsThrough(g, cell, lineLen, collect).empty())
            return true;
    }
    return false;
}

// The runs that one swap of neighbours would make.
inline std::set<std::string> MoveKeys(Grid g, int lineLen, int collect) {
    std::set<std::string> keys;
    for (int cell = 0; cell < g.width * g.height; ++cell) {
        const int column = cell % g.width;
        const int row = cell / g.width;
        for (int other :
             {column < g.width - 1 ? cell + 1 : -1, row < g.height - 1 ? cell + g.width : -1}) {
            if (other < 0)
                continue;
            std::swap(g.colours[cell], g.colours[other]);
            for (int touched : {cell, other}) {
                for (const std::string& key : RunsThrough(g, touched, lineLen, collect))
                    keys.insert(key);
            }
            std::swap(g.colours[cell], g.colours[other]);
        }
    }
    return keys;
}

// The move the search should find: the highest cell first, its partners left,
// right, below and above. {-1, -1} when there is none.
inline std::pair<int, int> FirstMove(Grid g, int lineLen, int collect) {
    for (int cell = g.width * g.height - 1; cell >= 0; --cell) {
        const int column = cell % g.width;
        const int row = cell / g.width;
        for (int partner :
             {column > 0 ? cell - 1 : -1, column < g.width - 1 ? cell + 1 : -1,
              row < g.height - 1 ? cell + g.width : -1, row > 0 ? cell - g.width : -1}) {
            if (partner < 0)
                continue;
            std::swap(g.colours[cell], g.colours[partner]);
            const bool match = !RunsThrough(g, cell, lineLen, collect).empty() ||
                               !RunsThrough(g, partner, lineLen, collect).empty();
            std::swap(g.colours[cell], g.colours[partner]);
            if (match)
                return {cell, partner};
        }
    }
    return {-1, -1};
}

} // namespace boards_test

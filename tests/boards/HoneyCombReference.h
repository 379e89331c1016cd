#pragma once

// The hexagonal rules re-stated from the picture alone, apart from the
// boards: neighbours are the cells whose centres lie nearest, directions are
// read from where the centres stand. Tests compare the boards with them.

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

namespace boards_test {

struct HexPicture {
    int left;
    int top;
    int width;
    int height;
    int gridWidth;
    int gridHeight;

    int Count() const { return width * height; }
    // Centres in doubled pixels, so half cells stay whole.
    int CentreX(int cell) const { return 2 * (left + cell % width * gridWidth) + gridWidth; }
    int CentreY(int cell) const {
        const int column = cell % width;
        return 2 * (top + cell / width * gridHeight) + (column % 2 ? gridHeight : 0) + gridHeight;
    }
    long long Distance2(int a, int b) const {
        const long long dx = CentreX(a) - CentreX(b);
        const long long dy = CentreY(a) - CentreY(b);
        return dx * dx + dy * dy;
    }

    // The cells nearest the cell: every cell no farther than the sixth
    // nearest of a cell inside the board, so cells on the edges have fewer.
    std::set<int> Neighbours(int cell) const {
        std::set<int> near;
        const long long limit = SixthNearestDistance2();
        for (int other = 0; other < Count(); ++other) {
            if (other != cell && Distance2(cell, other) <= limit)
                near.insert(other);
        }
        return near;
    }

    long long SixthNearestDistance2() const {
        const int inner = height / 2 * width + 2;
        std::vector<long long> distances;
        for (int other = 0; other < Count(); ++other) {
            if (other != inner)
                distances.push_back(Distance2(inner, other));
        }
        std::sort(distances.begin(), distances.end());
        return distances[5];
    }

    // The neighbour on the side the signs point to (dx 0: the same column),
    // or -1.
    int Towards(int cell, int signX, int signY) const {
        for (int other : Neighbours(cell)) {
            const int dx = CentreX(other) - CentreX(cell);
            const int dy = CentreY(other) - CentreY(cell);
            if ((dx > 0) - (dx < 0) == signX && (dy > 0) - (dy < 0) == signY)
                return other;
        }
        return -1;
    }

    // Every set of three cells that touch each other.
    std::set<std::array<int, 3>> Triangles() const {
        std::set<std::array<int, 3>> triangles;
        for (int a = 0; a < Count(); ++a) {
            const std::set<int> na = Neighbours(a);
            for (int b : na) {
                for (int c : Neighbours(b)) {
                    if (na.count(c)) {
                        std::array<int, 3> t{a, b, c};
                        std::sort(t.begin(), t.end());
                        triangles.insert(t);
                    }
                }
            }
        }
        return triangles;
    }
};

// The three directions of a run, each as the sign of the step towards the
// larger columns (downwards for the vertical).
constexpr int kRunDirections[3][2] = {{1, 1}, {1, -1}, {0, 1}};

// The maximal runs of the cell's colour through the cell that are at least
// lineLen long, as keys of their cells from the smaller columns (the top)
// on; the collect piece never runs.
inline std::vector<std::string> HexRunsThrough(const HexPicture& p, const std::vector<int>& colours,
                                               int cell, int lineLen, int collect) {
    std::vector<std::string> keys;
    const int colour = colours[cell];
    if (colour == collect)
        return keys;
    for (const auto& d : kRunDirections) {
        int first = cell;
        for (int back = p.Towards(first, -d[0], -d[1]); back != -1 && colours[back] == colour;
             back = p.Towards(first, -d[0], -d[1]))
            first = back;
        std::string key;
        int length = 0;
        for (int at = first; at != -1 && colours[at] == colour; at = p.Towards(at, d[0], d[1])) {
            key += std::to_string(at) + '-';
            ++length;
        }
        if (length >= lineLen)
            keys.push_back(key);
    }
    return keys;
}

// The runs that one swap of neighbours would make, for boards without jokers.
inline std::set<std::string> HexMoveKeys(const HexPicture& p, std::vector<int> colours, int lineLen,
                                         int collect) {
    std::set<std::string> keys;
    for (int cell = 0; cell < p.Count(); ++cell) {
        for (int other : p.Neighbours(cell)) {
            if (other < cell)
                continue;
            std::swap(colours[cell], colours[other]);
            for (int touched : {cell, other}) {
                for (const std::string& key : HexRunsThrough(p, colours, touched, lineLen, collect))
                    keys.insert(key);
            }
            std::swap(colours[cell], colours[other]);
        }
    }
    return keys;
}

// The connected cells of the cell's colour, through the given neighbours.
template <class NeighboursOf>
std::set<int> GroupOf(const std::vector<int>& colours, int cell, NeighboursOf neighboursOf) {
    std::set<int> group{cell};
    std::vector<int> pending{cell};
    while (!pending.empty()) {
        const int at = pending.back();
        pending.pop_back();
        for (int next : neighboursOf(at)) {
            if (colours[next] == colours[cell] && group.insert(next).second)
                pending.push_back(next);
        }
    }
    return group;
}

inline std::string KeyOf(const std::set<int>& cells) {
    std::string key;
    for (int cell : cells)
        key += std::to_string(cell) + '-';
    return key;
}

// The groups of at least lineLen that some turn of three or four cells would
// complete through one of its cells, for boards without jokers. Each turn is
// given as its cells in the order the pieces move: every piece goes to the
// next cell, the last to the first; both directions are tried.
template <class NeighboursOf>
std::set<std::string> TurnGroupKeys(std::vector<int> colours,
                                    const std::vector<std::vector<int>>& turns, int lineLen,
                                    int collect, NeighboursOf neighboursOf) {
    std::set<std::string> keys;
    for (const std::vector<int>& cycle : turns) {
        for (bool forwards : {true, false}) {
            const std::vector<int> before = colours;
            const int n = static_cast<int>(cycle.size());
            for (int i = 0; i < n; ++i) {
                const int from = cycle[i];
                const int to = forwards ? cycle[(i + 1) % n] : cycle[(i + n - 1) % n];
                colours[to] = before[from];
            }
            for (int cell : cycle) {
                if (colours[cell] == collect)
                    continue;
                const std::set<int> group = GroupOf(colours, cell, neighboursOf);
                if (static_cast<int>(group.size()) >= lineLen)
                    keys.insert(KeyOf(group));
            }
            colours = before;
        }
    }
    return keys;
}

} // namespace boards_test

#pragma once

#include "boards/BoardState.h"
#include "boards/CGenericBall.h"
#include "boards/GroupKeys.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

// What the two turning boards share: a match is a group of at least lineLen
// pieces of one colour joined through the board's neighbours, and each group
// scores once per match test, however many of its cells were touched. Board
// is the grid the turning board stands on; the turning board names each
// cell's neighbours.
template <typename Board>
class GroupMatchingBoard : public Board {
public:
    using Board::Board;

    bool FindMatches() override;

    std::vector<int> groupCells;        // the group being flooded; empty between tests
    std::vector<std::string> groupKeys; // every group found since the last CountMoves began

protected:
    static constexpr int kMaxNeighbours = 6;
    using Neighbours = int[kMaxNeighbours];

    // Writes the cells beside `cell` into `neighbours`, -1 where the board
    // ends, and returns how many entries it wrote.
    virtual int GroupNeighbours(int cell, Neighbours& neighbours) const = 0;

    void FloodGroup(int cell);
    void ClearGroupMarks();
    void AddGroupKey() { groupKeys.push_back(GroupKey(groupCells)); }
};

template <typename Board>
bool GroupMatchingBoard<Board>::FindMatches() {
    auto& cells = this->cells;
    std::vector<int> found;
    // Each flood leaves its marks on its own cells only, so clearing those
    // after it keeps every piece unmarked for the next one.
    ClearGroupMarks();
    // SpreadJoker appends while the loop runs, so the length is read every time.
    for (std::size_t entry = 0; entry < this->touchedCells.size(); ++entry) {
        const int touched = this->touchedCells[entry];
        if (!this->HoldsPiece(touched) ||
            std::find(found.begin(), found.end(), touched) != found.end())
            continue;
        const int colour = cells[touched]->colour;
        if (colour == this->colors)
            continue;
        if (colour == 0) {
            this->SpreadJoker(touched);
            this->RecolourJokers(1);
        } else {
            this->RecolourJokers(colour);
        }
        groupCells.clear();
        FloodGroup(touched);
        if (static_cast<int>(groupCells.size()) >= this->lineLen) {
            AddGroupKey();
            found.insert(found.end(), groupCells.begin(), groupCells.end());
            this->state = BoardState::Removing;
            this->AddScore(static_cast<int>(groupCells.size()));
        }
        for (int cell : groupCells)
            cells[cell]->marked = false;
        this->RestoreJokers();
        groupCells.clear();
    }
    this->touchedCells.clear();
    if (this->state != BoardState::Removing)
        return false;
    for (int cell : found)
        cells[cell]->marked = true;
    return true;
}

template <typename Board>
void GroupMatchingBoard<Board>::FloodGroup(int cell) {
    auto& cells = this->cells;
    if (!this->HoldsPiece(cell))
        return;
    // The removal marks serve as the visited marks. An explicit stack instead
    // of recursion: the group is the same, however large the board.
    const int colour = cells[cell]->colour;
    std::vector<int> pending{cell};
    cells[cell]->marked = true;
    groupCells.push_back(cell);
    while (!pending.empty()) {
        const int at = pending.back();
        pending.pop_back();
        Neighbours neighbours;
        const int count = GroupNeighbours(at, neighbours);
        for (int i = 0; i < count; ++i) {
            const int neighbour = neighbours[i];
            if (!this->HoldsPiece(neighbour) || cells[neighbour]->marked ||
                cells[neighbour]->colour != colour)
                continue;
            cells[neighbour]->marked = true;
            groupCells.push_back(neighbour);
            pending.push_back(neighbour);
        }
    }
}

template <typename Board>
void GroupMatchingBoard<Board>::ClearGroupMarks() {
    for (auto& ball : this->cells) {
        if (ball)
            ball->marked = false;
    }
}

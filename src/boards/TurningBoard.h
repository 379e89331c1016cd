#pragma once

#include "boards/BoardState.h"
#include "boards/CGenericBall.h"
#include "boards/GroupKeys.h"
#include "framework/controls/OClipButton.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

// What the two turning boards share. A move turns the cells nearest the
// pointer (left button clockwise, right button counter-clockwise) and is
// accepted only when it completes a group: at least lineLen pieces of one
// colour joined through the board's neighbours (the grid's Neighbour: four
// on the square grid, six on the hexagonal one). Each group scores once per
// match test, however many of its cells were touched. Board is the grid the
// turning board stands on; the turning board picks the cells to turn and
// turns them.
template <typename Board>
class TurningBoard : public Board {
public:
    using Board::Board;

    void OnLButtonDown(int x, int y) override { PressTurn(x, y, Turn::Clockwise); }
    void OnRButtonDown(int x, int y) override { PressTurn(x, y, Turn::CounterClockwise); }
    void OnControl(OClipControl* control) override;
    // The clockwise turn of the chosen cells; the two cells are not used.
    void TryMove(int, int) override { TryTurn(Turn::Clockwise); }
    void TryReverseMove() override { TryTurn(Turn::CounterClockwise); }
    bool FindMatches() override;

    std::vector<int> groupCells;        // the group being flooded; empty between tests
    std::vector<std::string> groupKeys; // every group found since the last CountMoves began

protected:
    enum class Turn { Clockwise, CounterClockwise };

    // Chooses the cells to turn for the point; true when they can turn.
    virtual bool PickTurn(int x, int y) = 0;
    // Starts the turn's animation when it completes a group.
    virtual void TryTurn(Turn turn) = 0;

    using Side = typename Board::Side;
    // The order a group floods in: up, down, left, right, then the other
    // row's right and left.
    static constexpr Side kGroupSides[] = {Side::Up,    Side::Down,       Side::Left,
                                           Side::Right, Side::RightOther, Side::LeftOther};

    void PressTurn(int x, int y, Turn turn);
    // Plays the turn the last FindMove found: the search tried clockwise
    // turns first, and a move it found may turn only the other way.
    void PlayFoundTurn();
    void FloodGroup(int cell);
    void ClearGroupMarks();
    void AddGroupKey() { groupKeys.push_back(GroupKey(groupCells)); }
};

template <typename Board>
void TurningBoard<Board>::PressTurn(int x, int y, Turn turn) {
    if (this->state != BoardState::Idle || !PickTurn(x, y))
        return;
    TryTurn(turn);
    if (this->state != BoardState::Idle) {
        this->scoringOn = true;
        this->cascade = 0;
    }
}

template <typename Board>
void TurningBoard<Board>::OnControl(OClipControl* control) {
    if (!control || control != this->hintButton.get() || this->state != BoardState::Idle ||
        this->prompts <= 0)
        return;
    if (this->FindMove())
        PlayFoundTurn();
}

template <typename Board>
void TurningBoard<Board>::PlayFoundTurn() {
    TryTurn(Turn::Clockwise);
    if (this->state == BoardState::Idle)
        TryTurn(Turn::CounterClockwise);
}

template <typename Board>
bool TurningBoard<Board>::FindMatches() {
    auto& boardCells = this->cells;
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
        const int colour = boardCells[touched]->colour;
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
            boardCells[cell]->marked = false;
        this->RestoreJokers();
        groupCells.clear();
    }
    this->touchedCells.clear();
    if (this->state != BoardState::Removing)
        return false;
    for (int cell : found)
        boardCells[cell]->marked = true;
    return true;
}

template <typename Board>
void TurningBoard<Board>::FloodGroup(int cell) {
    auto& boardCells = this->cells;
    if (!this->HoldsPiece(cell))
        return;
    // The removal marks serve as the visited marks. An explicit stack instead
    // of recursion: the group is the same, however large the board.
    const int colour = boardCells[cell]->colour;
    std::vector<int> pending{cell};
    boardCells[cell]->marked = true;
    groupCells.push_back(cell);
    while (!pending.empty()) {
        const int at = pending.back();
        pending.pop_back();
        for (Side side : kGroupSides) {
            const int neighbour = this->Neighbour(at, side);
            if (!this->HoldsPiece(neighbour) || boardCells[neighbour]->marked ||
                boardCells[neighbour]->colour != colour)
                continue;
            boardCells[neighbour]->marked = true;
            groupCells.push_back(neighbour);
            pending.push_back(neighbour);
        }
    }
}

template <typename Board>
void TurningBoard<Board>::ClearGroupMarks() {
    for (auto& ball : this->cells) {
        if (ball)
            ball->marked = false;
    }
}

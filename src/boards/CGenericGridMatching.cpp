// Square-grid matching: runs through the touched cells, jokers lent the colour
// of the run they may complete, and the score of every run found.

#include "boards/CGenericGrid.h"
#include "boards/Saturate.h"

#include <algorithm>

// Tests the touched cells for runs, marks the pieces of those it finds and empties the list. The
// result is read from the state, so a caller must not enter with Removing left over, or it gets
// true without a run.
bool CGenericGrid::FindMatches() {
    // SpreadJoker appends while the loop runs, so the length is read every time.
    for (std::size_t entry = 0; entry < touchedCells.size(); ++entry) {
        const int touched = touchedCells[entry];
        if (!HoldsPiece(touched))
            continue;
        int colour = cells[touched]->colour;
        // The piece whose colour equals colors is the one collected for the level; it starts no
        // run.
        if (colour == colors)
            continue;
        // A joker has no colour to search for, so its neighbours are queued to be tested in their
        // own colours. The joker itself is tested as colour 1.
        if (colour == 0) {
            SpreadJoker(touched);
            colour = 1;
        }
        // While the loan lasts, jokers compare equal to the run's colour. It must end before the
        // next entry, which may need them in another colour.
        RecolourJokers(colour);
        MarkRunsThrough(touched, colour);
        RestoreJokers();
    }
    touchedCells.clear();
    return state == BoardState::Removing;
}

// Collects the row first and then the column, both starting at the cell itself, so the cell enters
// each run once. A piece where two runs cross counts in both.
void CGenericGrid::MarkRunsThrough(int cell, int colour) {
    const int row = cell / width;
    const int column = cell % width;
    auto sameColour = [&](int at) { return cells[at] && cells[at]->colour == colour; };

    std::vector<int> run;
    for (int c = column; c < width && sameColour(row * width + c); ++c)
        run.push_back(row * width + c);
    for (int c = column - 1; c >= 0 && sameColour(row * width + c); --c)
        run.push_back(row * width + c);
    MarkRun(run);

    run.clear();
    for (int r = row; r < height && sameColour(r * width + column); ++r)
        run.push_back(r * width + column);
    for (int r = row - 1; r >= 0 && sameColour(r * width + column); --r)
        run.push_back(r * width + column);
    MarkRun(run);
}

void CGenericGrid::MarkRun(const std::vector<int>& run) {
    if (static_cast<int>(run.size()) < lineLen)
        return;
    for (int cell : run)
        cells[cell]->marked = true;
    state = BoardState::Removing;
    AddScore(static_cast<int>(run.size()));
}

// With lineLen 3, cascade 1, deltaScore 10 and startScore 50, a run of 4 earns (4 - 3 + 1) * 10 +
// 50 = 70. The product is formed in long long so that it cannot overflow int.
void CGenericGrid::AddScore(int length) {
    if (!scoringOn)
        return;
    const long long points =
        static_cast<long long>(length - lineLen + cascade) * deltaScore + startScore;
    score = SaturatingAdd(score, points);
}

void CGenericGrid::SpreadJoker(int cell) {
    for (Side side : kSides) {
        const int neighbour = Neighbour(cell, side);
        if (!HoldsPiece(neighbour))
            continue;
        if (cells[neighbour]->colour != 0) {
            // A coloured neighbour may be queued twice. Jokers are queued only once, and before
            // the recursion, which is what ends it among adjoining jokers.
            touchedCells.push_back(neighbour);
        } else if (!IsTouched(neighbour)) {
            touchedCells.push_back(neighbour);
            SpreadJoker(neighbour);
        }
    }
}

void CGenericGrid::RecolourJokers(int colour) {
    for (std::size_t cell = 0; cell < cells.size(); ++cell) {
        if (cells[cell] && cells[cell]->colour == 0) {
            cells[cell]->colour = colour;
            // Once recoloured, a joker looks like any other piece, so this list is the only way to
            // find it again.
            recolouredJokers.push_back(static_cast<int>(cell));
        }
    }
}

void CGenericGrid::RestoreJokers() {
    for (int cell : recolouredJokers) {
        if (cells[cell])
            cells[cell]->colour = 0;
    }
    recolouredJokers.clear();
}

// Gives -1 beyond an edge, so rows do not wrap: with width 8, cell 8 has no left neighbour
// although cell 7 exists. The two Other sides have no meaning on the square grid and give -1 too.
int CGenericGrid::Neighbour(int cell, Side side) const {
    const int column = cell % width;
    const int row = cell / width;
    switch (side) {
    case Side::Left:
        return column > 0 ? cell - 1 : -1;
    case Side::Right:
        return column < width - 1 ? cell + 1 : -1;
    case Side::Up:
        return row > 0 ? cell - width : -1;
    case Side::Down:
        return row < height - 1 ? cell + width : -1;
    case Side::LeftOther:
    case Side::RightOther:
        break;
    }
    return -1;
}

bool CGenericGrid::IsTouched(int cell) {
    return std::find(touchedCells.begin(), touchedCells.end(), cell) != touchedCells.end();
}

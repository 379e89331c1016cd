// Moves: the player's click and hover, the hint, trying a swap on the data,
// the search for a move and the count of the runs one move can make.

#include "boards/CGenericGrid.h"
#include "framework/AClipNum.h"
#include "framework/OClip.h"
#include "framework/OClipButton.h"

#include <algorithm>

namespace {

constexpr double kMovingDepth = -10;

} // namespace

void CGenericGrid::OnLButtonDown(int x, int y) {
    if (state != BoardState::Idle)
        return;
    int cellA = 0;
    int cellB = 0;
    if (!PickNearestPair(cellA, cellB, x, y))
        return;
    TryMove(cellA, cellB);
    if (state != BoardState::Idle) {
        scoringOn = true;
        cascade = 0;
    }
}

long long CGenericGrid::CentreDistance(int cell, int x, int y) {
    int cx = 0;
    int cy = 0;
    CellToPixel(cell, cx, cy);
    const long long dx = static_cast<long long>(x) - (cx + gridWidth / 2);
    const long long dy = static_cast<long long>(y) - (cy + gridHeight / 2);
    return dx * dx + dy * dy;
}

bool CGenericGrid::PickNearestPair(int& cellA, int& cellB, int x, int y) {
    const int clicked = PixelToCell(x, y);
    if (clicked == -1 || !HoldsPiece(clicked))
        return false;
    const int count = static_cast<int>(cells.size());
    auto nextPiece = [&](int from) {
        while (from < count && !cells[from])
            ++from;
        return from;
    };
    int p1 = nextPiece(0);
    int p2 = nextPiece(p1 + 1);
    if (p2 >= count)
        return false;
    // A cell replaces the farther candidate when it is strictly nearer than
    // that one; between equally far candidates p2 is the one replaced.
    for (int cell = 0; cell < count; ++cell) {
        if (!cells[cell])
            continue;
        const long long d0 = CentreDistance(cell, x, y);
        const long long d1 = CentreDistance(p1, x, y);
        const long long d2 = CentreDistance(p2, x, y);
        if (d0 < d1 && d2 < d1 && cell != p2) {
            p1 = cell;
        } else if (d0 < d2 && cell != p1) {
            p2 = cell;
        }
    }
    cellA = p1;
    cellB = p2;
    return true;
}

void CGenericGrid::OnMouseMove(int x, int y) {
    if (state != BoardState::Idle)
        return;
    int cellA = -1;
    int cellB = -1;
    if (!PickNearestPair(cellA, cellB, x, y)) {
        cellA = -1;
        cellB = -1;
    }
    for (int cell = 0; cell < static_cast<int>(cells.size()); ++cell) {
        if (!cells[cell])
            continue;
        if (cell == cellA || cell == cellB) {
            cells[cell]->SetAnimating();
        } else {
            cells[cell]->StopAtFrameZero();
        }
    }
}

void CGenericGrid::OnControl(OClipControl* control) {
    if (!control || control != hintButton.get() || state != BoardState::Idle || prompts <= 0)
        return;
    if (!FindMove())
        return;
    ResetBallVisuals();
    TryMove(moveCellA, moveCellB);
}

void CGenericGrid::TryMove(int cellA, int cellB) {
    if (!HoldsPiece(cellA) || !HoldsPiece(cellB) || cellA == cellB)
        return;
    moveCellA = cellA;
    moveCellB = cellB;
    auto swapPieces = [&] {
        std::swap(cells[cellA], cells[cellB]);
        cells[cellA]->cell = cellA;
        cells[cellB]->cell = cellB;
    };
    swapPieces();
    touchedCells.push_back(cellA);
    touchedCells.push_back(cellB);
    FindMatches();
    swapPieces();
    if (state != BoardState::Removing) {
        state = BoardState::Idle;
        return;
    }
    // Piece A carries on spinning from where it was, piece B starts at frame 0.
    const int frame = cells[cellA]->picture->currentFrame;
    ResetBallVisuals();
    for (int cell : {cellA, cellB}) {
        cells[cell]->Unstop();
        cells[cell]->SetDepth(kMovingDepth);
    }
    cells[cellA]->picture->SetFrame(frame, -1);
    cells[cellA]->shadow->SetFrame(frame, -1);
    cells[cellB]->picture->SetFrame(0, -1);
    cells[cellB]->shadow->SetFrame(0, -1);
    state = BoardState::Moving;
}

bool CGenericGrid::FindMove() {
    if (state != BoardState::Idle)
        return false;
    for (int cell = static_cast<int>(cells.size()) - 1; cell >= 0; --cell) {
        const int column = cell % width;
        const int row = cell / width;
        const int partners[] = {column > 0 ? cell - 1 : -1, column < width - 1 ? cell + 1 : -1,
                                row < height - 1 ? cell + width : -1, row > 0 ? cell - width : -1};
        for (int partner : partners) {
            if (partner < 0)
                continue;
            hintCell = cell;
            hintNeighbour = partner;
            TryMove(partner, cell);
            if (state != BoardState::Idle)
                break;
        }
        if (state == BoardState::Moving) {
            state = BoardState::Idle;
            ResetBallVisuals();
            return true;
        }
    }
    ResetBallVisuals();
    return false;
}

void CGenericGrid::CountMoves() {
    if (state != BoardState::Idle)
        return;
    std::vector<int> colours;
    colours.reserve(cells.size());
    for (auto& ball : cells)
        colours.push_back(ball ? ball->colour : colors);
    moveKeys.clear();
    auto trySwap = [&](int column, int row, int otherColumn, int otherRow) {
        int* a = &colours[row * width + column];
        int* b = &colours[otherRow * width + otherColumn];
        std::swap(*a, *b);
        CollectRuns(colours.data(), column, row);
        CollectRuns(colours.data(), otherColumn, otherRow);
        std::swap(*a, *b);
    };
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            if (column < width - 1)
                trySwap(column, row, column + 1, row);
            if (row < height - 1)
                trySwap(column, row, column, row + 1);
        }
    }
    movesCounter->SetValue(static_cast<int>(moveKeys.size()), true);
    state = BoardState::Idle;
}

void CGenericGrid::CollectRuns(int* colours, int column, int row) {
    const int value = colours[row * width + column];
    if (value == colors)
        return;
    auto at = [&](int c, int r) { return colours[r * width + c]; };
    if (value == 0) {
        // Each non-joker neighbour makes its own runs; jokers do not hand on.
        const int neighbours[4][2] = {
            {column - 1, row}, {column + 1, row}, {column, row - 1}, {column, row + 1}};
        for (const auto& n : neighbours) {
            if (n[0] >= 0 && n[0] < width && n[1] >= 0 && n[1] < height && at(n[0], n[1]) != 0)
                CollectRuns(colours, n[0], n[1]);
        }
        return;
    }
    auto fits = [&](int c, int r) { return at(c, r) == value || at(c, r) == 0; };

    std::vector<int> run;
    int c = column;
    while (c > 0 && fits(c - 1, row))
        --c;
    for (; c < width && fits(c, row); ++c)
        run.push_back(row * width + c);
    RecordRun(run);

    run.clear();
    int r = row;
    while (r > 0 && fits(column, r - 1))
        --r;
    for (; r < height && fits(column, r); ++r)
        run.push_back(r * width + column);
    RecordRun(run);
}

void CGenericGrid::RecordRun(const std::vector<int>& run) {
    if (static_cast<int>(run.size()) < lineLen)
        return;
    std::string key;
    for (int cell : run)
        key += std::to_string(cell) + '-';
    if (std::find(moveKeys.begin(), moveKeys.end(), key) == moveKeys.end())
        moveKeys.push_back(key);
}

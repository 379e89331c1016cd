// Moves: the player's click and hover, the hint, trying a swap on the data,
// the search for a move and the count of the runs one move can make.

#include "boards/CGenericGrid.h"
#include "framework/controls/AClipNum.h"
#include "framework/controls/OClipButton.h"
#include "framework/screen/OClip.h"

#include <algorithm>

namespace {

constexpr double kMovingDepth = -10;

using Side = CGenericGrid::Side;

// The move search's order: down before up, which decides the hint.
constexpr Side kSearchSides[] = {Side::Left, Side::Right,     Side::Down,
                                 Side::Up,   Side::LeftOther, Side::RightOther};

} // namespace

// Swaps the two pieces nearest the click if that makes a run.
void CGenericGrid::OnLButtonDown(int x, int y) {
    if (state != BoardState::Idle)
        return;
    int cellA = 0;
    int cellB = 0;
    if (!PickNearestPair(cellA, cellB, x, y))
        return;
    TryMove(cellA, cellB);
    if (state != BoardState::Idle) {
        // Scoring starts only after TryMove has returned, because its trial runs FindMatches,
        // which would already add points. Moves started by the hint button do not pass here and
        // leave scoring as it is.
        scoringOn = true;
        cascade = 0;
    }
}

// The distance stays squared, which is enough for comparing: 3 across and 4 down give 25. The wide
// type keeps the squares from overflowing.
long long CGenericGrid::CentreDistance(int cell, int x, int y) {
    int cx = 0;
    int cy = 0;
    CellToPixel(cell, cx, cy);
    const long long dx = static_cast<long long>(x) - (cx + gridWidth / 2);
    const long long dy = static_cast<long long>(y) - (cy + gridHeight / 2);
    return dx * dx + dy * dy;
}

// Finds the two pieces whose centres are nearest the point, in no fixed order. On false, both
// outputs are left as the caller set them.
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
    // The first two pieces on the board serve as starting candidates, so fewer than two pieces
    // means there is no pair.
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
        // With candidates at 9 and 5, a cell at 4 replaces p1; with 5 and 9 it replaces p2. The
        // checks against the other candidate keep one piece from filling both places.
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
    // Animates the pair a click here would try to swap and stops the others. The value -1 matches
    // no cell, so a failed pick stops them all.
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
    // The successful trial inside FindMove left its pair in these two fields, so the same swap is
    // made again, this time to be played.
    TryMove(moveCellA, moveCellB);
}

// Tries the swap on the data, takes it back and, if it made a run, starts the animation;
// AnimateMove later makes the swap for good. A refused swap leaves the board Idle, but moveCellA
// and moveCellB keep the pair.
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
    // On success this sets Removing, which serves here only as the answer and is replaced by
    // Moving below.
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
    return SearchMove(hintCell, hintNeighbour);
}

// Tries each cell from the last to the first with its neighbours until a swap makes a run. The
// outputs are written before each trial, so after a failed search they hold the last pair tried
// and mean nothing.
bool CGenericGrid::SearchMove(int& foundCell, int& foundNeighbour) {
    if (state != BoardState::Idle)
        return false;
    for (int cell = static_cast<int>(cells.size()) - 1; cell >= 0; --cell) {
        for (Side side : kSearchSides) {
            const int partner = Neighbour(cell, side);
            if (partner == -1)
                continue;
            foundCell = cell;
            foundNeighbour = partner;
            TryMove(partner, cell);
            if (state != BoardState::Idle)
                break;
        }
        if (state == BoardState::Moving) {
            // TryMove has prepared the swap for playing. A search must only report it, so the
            // state and the look of the pieces are put back.
            state = BoardState::Idle;
            ResetBallVisuals();
            return true;
        }
    }
    ResetBallVisuals();
    return false;
}

// Counts the distinct runs that single swaps can make, not the swaps themselves. It works on a
// copy of the colours, so no piece is moved or marked.
void CGenericGrid::CountMoves() {
    if (state != BoardState::Idle)
        return;
    std::vector<int> colours;
    colours.reserve(cells.size());
    for (auto& ball : cells)
        colours.push_back(ball ? ball->colour : colors);
    moveKeys.clear();
    // Every pair of neighbours once, from its lower cell: on the square grid
    // the right and then the lower neighbour of each cell, row by row.
    for (int cell = 0; cell < static_cast<int>(cells.size()); ++cell) {
        for (Side side : kSides) {
            const int other = Neighbour(cell, side);
            // Skips the missing neighbour -1 as well as pairs already handled. With width 8, cell
            // 10 is paired with 11 and 18, while 9 and 2 paired with it earlier.
            if (other <= cell)
                continue;
            std::swap(colours[cell], colours[other]);
            // Both ends of the swap are examined, as either of the moved colours may complete a
            // run. The second swap then restores the copy for the next pair.
            CollectRuns(colours.data(), cell % width, cell / width);
            CollectRuns(colours.data(), other % width, other / width);
            std::swap(colours[cell], colours[other]);
        }
    }
    movesCounter->SetValue(static_cast<int>(moveKeys.size()), true);
    state = BoardState::Idle;
}

// Returns true when CollectRuns has nothing left to do for this cell. A joker hands the search to
// its neighbours that are not jokers, whose runs can take the joker in; skipping jokers there
// keeps the two methods from calling each other endlessly.
bool CGenericGrid::CollectAroundJoker(int* colours, int column, int row) {
    const int cell = row * width + column;
    if (colours[cell] == colors)
        return true;
    if (colours[cell] != 0)
        return false;
    for (Side side : kSides) {
        const int neighbour = Neighbour(cell, side);
        if (neighbour != -1 && colours[neighbour] != 0)
            CollectRuns(colours, neighbour % width, neighbour / width);
    }
    return true;
}

void CGenericGrid::CollectRuns(int* colours, int column, int row) {
    if (CollectAroundJoker(colours, column, row))
        return;
    const int value = colours[row * width + column];
    auto at = [&](int c, int r) { return colours[r * width + c]; };
    auto fits = [&](int c, int r) { return at(c, r) == value || at(c, r) == 0; };

    std::vector<int> run;
    // Going back to the start of the run first lists its cells in ascending order, whichever cell
    // the search came from. RecordRun needs that to recognise the same run again.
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
    // Cells 17, 18 and 19 give "17-18-19-". The separator keeps 1, 12 apart from 11, 2.
    for (int cell : run)
        key += std::to_string(cell) + '-';
    if (std::find(moveKeys.begin(), moveKeys.end(), key) == moveKeys.end())
        moveKeys.push_back(key);
}

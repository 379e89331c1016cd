#include "boards/CHoneyComb.h"

#include "framework/AClipNum.h"

#include <utility>

namespace {

HexStep VerticalStep(int column, int row, int direction) {
    return {column, row + direction};
}

} // namespace

CHoneyComb::CHoneyComb(OEngine* owner, const PictureSet* pictures, std::vector<OClip*>* extraClips,
                       OConfig* gameConfig, std::string prefix, int level)
    : CGenericGrid(owner, pictures, extraClips, gameConfig, std::move(prefix), level) {
    // The base constructor could only place and check the pieces as a square
    // board; from here on the calls reach this class.
    MoveSpritesToCells();
    RemoveReadyMatches();
    SnapshotTurn();
}

HexLayout CHoneyComb::Layout() const {
    return HexLayout{left, top, width, height, gridWidth, gridHeight};
}

void CHoneyComb::MoveSpritesToCells() {
    for (int cell = 0; cell < static_cast<int>(cells.size()); ++cell) {
        if (!cells[cell])
            continue;
        int x = 0;
        int y = 0;
        CellToPixel(cell, x, y);
        cells[cell]->PlaceAt(x, y);
    }
}

void CHoneyComb::RemoveReadyMatches() {
    RerollReadyMatches(kHexDelayModulus, true);
    ResetBallVisuals();
    state = BoardState::Appearing;
}

void CHoneyComb::CellToPixel(int cell, int& x, int& y) {
    Layout().CellToPixel(cell, x, y);
}

int CHoneyComb::PixelToCell(int x, int y) {
    return Layout().PixelToCell(x, y);
}

template <class Step>
std::vector<int> CHoneyComb::RunThrough(int cell, int colour, Step step) {
    const HexLayout layout = Layout();
    auto matches = [&](HexStep at) {
        const int index = layout.CellAt(at.column, at.row);
        return index != -1 && cells[index] && cells[index]->colour == colour;
    };
    std::vector<int> run{cell};
    for (int direction : {1, -1}) {
        HexStep at = step(cell % width, cell / width, direction);
        while (matches(at)) {
            run.push_back(layout.CellAt(at.column, at.row));
            at = step(at.column, at.row, direction);
        }
    }
    return run;
}

// Runs go down the column and along both diagonals.
void CHoneyComb::MarkRunsThrough(int cell, int colour) {
    MarkRun(RunThrough(cell, colour, FallingStep));
    MarkRun(RunThrough(cell, colour, RisingStep));
    MarkRun(RunThrough(cell, colour, VerticalStep));
}

void CHoneyComb::SpreadJoker(int cell) {
    const HexLayout layout = Layout();
    const int column = cell % width;
    const int row = cell / width;
    const int otherRow = HexLayout::OtherRow(column, row);
    const int neighbours[] = {
        layout.CellAt(column - 1, row),      layout.CellAt(column + 1, row),
        layout.CellAt(column, row - 1),      layout.CellAt(column, row + 1),
        layout.CellAt(column - 1, otherRow), layout.CellAt(column + 1, otherRow)};
    for (int neighbour : neighbours) {
        if (!HoldsPiece(neighbour))
            continue;
        if (cells[neighbour]->colour != 0) {
            touchedCells.push_back(neighbour);
        } else if (!IsTouched(neighbour)) {
            touchedCells.push_back(neighbour);
            SpreadJoker(neighbour);
        }
    }
}

bool CHoneyComb::FindMove() {
    if (state != BoardState::Idle)
        return false;
    const HexLayout layout = Layout();
    for (int cell = static_cast<int>(cells.size()) - 1; cell >= 0; --cell) {
        const int column = cell % width;
        const int row = cell / width;
        const int otherRow = HexLayout::OtherRow(column, row);
        const int partners[] = {
            layout.CellAt(column - 1, row),      layout.CellAt(column + 1, row),
            layout.CellAt(column, row + 1),      layout.CellAt(column, row - 1),
            layout.CellAt(column - 1, otherRow), layout.CellAt(column + 1, otherRow)};
        for (int partner : partners) {
            if (partner == -1)
                continue;
            hexHintCell = cell;
            hexHintNeighbour = partner;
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

void CHoneyComb::CountMoves() {
    if (state != BoardState::Idle)
        return;
    const HexLayout layout = Layout();
    std::vector<int> colours;
    colours.reserve(cells.size());
    for (auto& ball : cells)
        colours.push_back(ball ? ball->colour : colors);
    moveKeys.clear();
    auto trySwap = [&](int cell, int other) {
        if (other == -1)
            return;
        std::swap(colours[cell], colours[other]);
        CollectRuns(colours.data(), cell % width, cell / width);
        CollectRuns(colours.data(), other % width, other / width);
        std::swap(colours[cell], colours[other]);
    };
    // Every pair between two columns has its even-column cell at one end, so
    // odd columns only try the cell below: each pair is tried once.
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const int cell = row * width + column;
            if (!HexLayout::IsOddColumn(column)) {
                if (column < width - 1) {
                    trySwap(cell, layout.CellAt(column + 1, row));
                    trySwap(cell, layout.CellAt(column + 1, row - 1));
                }
                if (column > 0) {
                    trySwap(cell, layout.CellAt(column - 1, row));
                    trySwap(cell, layout.CellAt(column - 1, row - 1));
                }
            }
            trySwap(cell, layout.CellAt(column, row + 1));
        }
    }
    movesCounter->SetValue(static_cast<int>(moveKeys.size()), true);
    state = BoardState::Idle;
}

void CHoneyComb::CollectRuns(int* colours, int column, int row) {
    const HexLayout layout = Layout();
    const int value = colours[row * width + column];
    if (value == colors)
        return;
    if (value == 0) {
        // Each non-joker neighbour makes its own runs; jokers do not hand on.
        const int otherRow = HexLayout::OtherRow(column, row);
        const HexStep neighbours[] = {{column - 1, row},      {column + 1, row},
                                      {column, row - 1},      {column, row + 1},
                                      {column - 1, otherRow}, {column + 1, otherRow}};
        for (const HexStep& n : neighbours) {
            if (layout.OnBoard(n.column, n.row) && colours[n.row * width + n.column] != 0)
                CollectRuns(colours, n.column, n.row);
        }
        return;
    }
    RecordTrialRun(colours, column, row, FallingStep);
    RecordTrialRun(colours, column, row, RisingStep);
    RecordTrialRun(colours, column, row, VerticalStep);
}

template <class Step>
void CHoneyComb::RecordTrialRun(const int* colours, int column, int row, Step step) {
    const HexLayout layout = Layout();
    const int value = colours[row * width + column];
    auto fits = [&](HexStep at) {
        if (!layout.OnBoard(at.column, at.row))
            return false;
        const int v = colours[at.row * width + at.column];
        return v == value || v == 0;
    };
    HexStep first{column, row};
    while (fits(step(first.column, first.row, -1)))
        first = step(first.column, first.row, -1);
    std::vector<int> run;
    for (HexStep at = first; fits(at); at = step(at.column, at.row, 1))
        run.push_back(at.row * width + at.column);
    RecordRun(run);
}

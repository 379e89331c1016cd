/*
 * Puts the base grid's matching and move search onto hexagonal geometry. Pixel and cell
 * conversions go through a HexLayout, while matching walks the board with step functions that take
 * a column, a row and a direction of 1 or -1. Real matches read the pieces in cells; trial moves
 * read a plain colour array, so no piece has to move. Both number cells as row * width + column.
 */
#include "boards/CHoneyComb.h"

#include <utility>

namespace {

HexStep VerticalStep(int column, int row, int direction) {
    return {column, row + direction};
}

} // namespace

CHoneyComb::CHoneyComb(OEngine* ownerScreen, const PictureSet* pictureSet,
                       std::vector<OClip*>* extras, OConfig* gameConfig, const std::string& prefix,
                       int level)
    : CGenericGrid(ownerScreen, pictureSet, extras, gameConfig, prefix, level) {
    // The base constructor could only place and check the pieces as a square
    // board; from here on the calls reach this class.
    MoveSpritesToCells();
    // This runs before the snapshot, so the snapshot is taken of the re-rolled board.
    RemoveReadyMatches();
    SnapshotTurn();
}

// Built from the grid's current fields on each call, so no stored copy can go stale.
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

// The starting cell enters the run untested, so the result is never empty; a run of one means that
// no neighbour matched.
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

int CHoneyComb::Neighbour(int cell, Side side) const {
    const HexLayout layout = Layout();
    const int column = cell % width;
    const int row = cell / width;
    switch (side) {
    case Side::Left:
        // Asking by column and row stops wrapping between rows: with width 8, cell 16 is column 0,
        // so its left is column -1, not cell 15.
        return layout.CellAt(column - 1, row);
    case Side::Right:
        return layout.CellAt(column + 1, row);
    case Side::Up:
        return layout.CellAt(column, row - 1);
    case Side::Down:
        return layout.CellAt(column, row + 1);
    case Side::LeftOther:
        return layout.CellAt(column - 1, HexLayout::OtherRow(column, row));
    case Side::RightOther:
        return layout.CellAt(column + 1, HexLayout::OtherRow(column, row));
    }
    return -1;
}

bool CHoneyComb::FindMove() {
    return SearchMove(hexHintCell, hexHintNeighbour);
}

void CHoneyComb::CollectRuns(int* colours, int column, int row) {
    if (CollectAroundJoker(colours, column, row))
        return;
    RecordTrialRun(colours, column, row, FallingStep);
    RecordTrialRun(colours, column, row, RisingStep);
    RecordTrialRun(colours, column, row, VerticalStep);
}

// Walks back to the start of the run, then collects forwards, so the cells come out in order. Zero
// fits beside any colour: going down a column of 3, 0, 3, 5 from the second 3, the walk backs up
// to the top and records the first three cells.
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

#include "boards/HexLayout.h"

#include <utility>

namespace {

// A point farther right than this fraction of a cell before the board's right
// edge chooses no triangle.
constexpr double kRightMarginCells = 0.5263157961;

long long SquaredDistance(long long dx, long long dy) {
    return dx * dx + dy * dy;
}

} // namespace

void HexLayout::CellToPixel(int cell, int& x, int& y) const {
    if (width <= 0) {
        x = left;
        y = top;
        return;
    }
    const int column = cell % width;
    const int row = cell / width;
    x = left + column * gridWidth;
    y = top + row * gridHeight + (IsOddColumn(column) ? gridHeight / 2 : 0);
}

void HexLayout::CellCentre(int cell, int& x, int& y) const {
    CellToPixel(cell, x, y);
    x += gridWidth / 2;
    y += gridHeight / 2;
}

int HexLayout::PixelToCell(int x, int y) const {
    if (gridWidth <= 0 || gridHeight <= 0 || x < left)
        return -1;
    const int column = (x - left) / gridWidth;
    if (column >= width)
        return -1;
    // The gaps are rejected before dividing: a division would round a point
    // just above the column up into its top row.
    const int fromTop = y - top - (IsOddColumn(column) ? gridHeight / 2 : 0);
    if (fromTop < 0)
        return -1;
    const int row = fromTop / gridHeight;
    if (row >= height)
        return -1;
    return row * width + column;
}

bool HexLayout::ChooseTriangle(int x, int y, int (&cells)[5]) const {
    if (x < left + gridWidth / 2 || x > left + width * gridWidth - gridWidth * kRightMarginCells)
        return false;
    const int cell = PixelToCell(x, y);
    if (cell == -1)
        return false;

    int cx = 0;
    int cy = 0;
    CellCentre(cell, cx, cy);
    const int h = x < cx ? -1 : 1;
    const int v = y < cy ? -1 : 1;
    // The margins above keep the neighbouring column on the board, except
    // for a few odd cell widths where the right margin rounds to the last
    // column's centre: the neighbour across would then be a cell of the next
    // row, on the far side of the board.
    if (!OnBoard(cell % width + h, 0))
        return false;
    int candidates[4] = {cell + h, cell + v * width, cell + v * width + h, cell + h - v * width};
    long long distances[4];
    for (int i = 0; i < 4; ++i) {
        CellCentre(candidates[i], cx, cy);
        distances[i] = SquaredDistance(x - cx, y - cy);
    }
    // Nearest first; a candidate moves ahead only when strictly nearer.
    for (int i = 0; i < 4; ++i) {
        for (int j = i + 1; j < 4; ++j) {
            if (distances[j] < distances[i]) {
                std::swap(distances[i], distances[j]);
                std::swap(candidates[i], candidates[j]);
            }
        }
    }

    cells[0] = cell;
    cells[1] = candidates[0];
    cells[2] = candidates[1];
    cells[3] = candidates[2];
    cells[4] = candidates[3];
    if (cells[1] < cells[0])
        std::swap(cells[0], cells[1]);
    if (cells[2] < cells[1])
        std::swap(cells[1], cells[2]);
    if (cells[1] < cells[0])
        std::swap(cells[0], cells[1]);
    // Ascending order runs clockwise except where the first cell stands in
    // an odd column beside one cell of each parity.
    auto columnIsOdd = [this](int index) { return IsOddColumn(index % width); };
    if (columnIsOdd(cells[0]) && columnIsOdd(cells[1]) != columnIsOdd(cells[2]))
        std::swap(cells[1], cells[2]);
    return true;
}

void HexLayout::ProbePoint(int probeRow, int probeColumn, int& x, int& y) const {
    CellToPixel(0, x, y);
    x += gridWidth + probeColumn * gridWidth;
    y += gridHeight + probeRow * gridHeight / 2;
}

HexStep FallingStep(int column, int row, int direction) {
    const int next = column + direction;
    if (direction > 0)
        return {next, HexLayout::IsOddColumn(next) ? row : row + 1};
    return {next, HexLayout::IsOddColumn(next) ? row - 1 : row};
}

HexStep RisingStep(int column, int row, int direction) {
    const int next = column + direction;
    if (direction > 0)
        return {next, HexLayout::IsOddColumn(next) ? row - 1 : row};
    return {next, HexLayout::IsOddColumn(next) ? row : row + 1};
}

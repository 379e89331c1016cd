#pragma once

// The geometry of the hexagonal boards. Cells keep the square board's
// row-major numbering; every odd column is drawn half a cell lower, so each
// cell touches six others: the cells above and below, the same-row cells of
// the two adjacent columns, and in each adjacent column one cell of the other
// row (one row lower beside an odd column, one row higher beside an even one).
//
// Whether a cell lies on the board is always decided by its column and row:
// an index one below a column-0 cell or one above a last-column cell is a
// cell of another row, not a neighbour.
struct HexLayout {
    int left = 0; // pixel position of cell 0's top-left corner
    int top = 0;
    int width = 0; // columns
    int height = 0;
    int gridWidth = 0; // cell size in pixels
    int gridHeight = 0;

    static bool IsOddColumn(int column) { return column % 2 != 0; }
    // The row of the second neighbour in each adjacent column.
    static int OtherRow(int column, int row) { return IsOddColumn(column) ? row + 1 : row - 1; }

    bool OnBoard(int column, int row) const {
        return column >= 0 && column < width && row >= 0 && row < height;
    }
    // The cell at the column and row, or -1 off the board.
    int CellAt(int column, int row) const {
        return OnBoard(column, row) ? row * width + column : -1;
    }

    // Top-left corner of the pieces in the cell. Any index is placed, also one
    // off the board: its column and row are the truncated remainder and
    // quotient by the width, so a negative index lands left of the board.
    void CellToPixel(int cell, int& x, int& y) const;
    void CellCentre(int cell, int& x, int& y) const;
    // The cell whose rectangle holds the point, or -1 (left of or above the
    // board, in the half-cell gap above an odd column or below an even one).
    int PixelToCell(int x, int y) const;

    // The three cells a turn at the point moves, in clockwise order on the
    // screen, and after them the two candidates not chosen. False when the
    // point is too near the board's left or right edge (its neighbouring
    // column on the pointer's side is off the board) or on no cell. The
    // chosen indices may still lie off the board (the caller checks them), and
    // at a few points (the top row, the exact centre of an odd-column cell)
    // the three do not all touch.
    bool ChooseTriangle(int x, int y, int (&cells)[5]) const;

    // The lattice of points whose triangles are every triangle of the board:
    // on the left edge of each column but the first, at the top and the
    // middle of each cell height.
    int ProbeRows() const { return 2 * height - 2; }
    int ProbeColumns() const { return width - 1; }
    void ProbePoint(int probeRow, int probeColumn, int& x, int& y) const;
};

// One step along a diagonal run, towards larger columns (direction +1) or
// smaller ones (-1). The falling diagonal joins the upper-left and lower-right
// neighbours, the rising one the lower-left and upper-right ones.
struct HexStep {
    int column;
    int row;
};
HexStep FallingStep(int column, int row, int direction);
HexStep RisingStep(int column, int row, int direction);

#pragma once

#include "boards/CGenericGrid.h"
#include "boards/HexLayout.h"

// The board of the hexagonal game: the square board's cells, numbering and
// turn cycle on a hexagonal layout (every odd column half a cell lower, six
// neighbours per cell). A move swaps two neighbours; a match is a straight run
// along the vertical or one of the two diagonals.
//
// The base constructor fills and places the board by the square rules; this
// constructor moves every piece to its hexagonal place and re-rolls the runs
// that the hexagonal directions make. The click, hover, hint, swap animation,
// rise and refill are the base's: they reach the hexagonal layout through the
// virtual CellToPixel, PixelToCell, FindMove and the runs the match test marks.
// So do the joker spread and the move count, through the six neighbours.
class CHoneyComb : public CGenericGrid {
public:
    CHoneyComb(OEngine* owner, const PictureSet* pictures, std::vector<OClip*>* extraClips,
               OConfig* gameConfig, const std::string& prefix, int level);

    bool FindMove() override;
    void CellToPixel(int cell, int& x, int& y) override;
    int PixelToCell(int x, int y) override;
    void CollectRuns(int* colours, int column, int row) override;

    // The pair the last move search was trying: after a successful search,
    // the move found. Only FindMove writes them.
    int hexHintCell = 0;
    int hexHintNeighbour = 0;

protected:
    HexLayout Layout() const;
    void MarkRunsThrough(int cell, int colour) override;
    // The six neighbours, which the base's joker spread, move search and move
    // count take in their own orders.
    int Neighbour(int cell, Side side) const override;

private:
    // The hexagonal fill has its own frame delays: rand() % this many ms.
    static constexpr int kHexDelayModulus = 100;

    void RemoveReadyMatches();
    void MoveSpritesToCells();
    // The run through the cell of the pieces matching the colour, along one
    // direction: the cell, then forwards, then backwards from its neighbour.
    template <class Step>
    std::vector<int> RunThrough(int cell, int colour, Step step);
    template <class Step>
    void RecordTrialRun(const int* colours, int column, int row, Step step);
};

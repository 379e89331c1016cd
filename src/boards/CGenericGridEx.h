#pragma once

#include "boards/CGenericGrid.h"
#include "boards/TurningBoard.h"

#include <string>
#include <vector>

// The board of the extended square game. A move turns the 2x2 block nearest
// the pointer by a quarter turn (left button clockwise, right button
// counter-clockwise) and is accepted only when it completes a group: at least
// lineLen pieces of one colour joined through their four side neighbours.
// Each group scores once per match test, however many of its cells were
// touched.
class CGenericGridEx : public TurningBoard<CGenericGrid> {
public:
    CGenericGridEx(OEngine* owner, const PictureSet* pictures, std::vector<OClip*>* extraClips,
                   OConfig* gameConfig, const std::string& prefix, int level);

    void OnMouseMove(int x, int y) override;
    bool FindMove() override;
    void AnimateMove() override;
    void AnimateReverseMove() override;
    void CountMoves() override;

    // Chooses the block whose centre is the cell corner nearest the point;
    // true when the block lies wholly on the board and every cell holds a
    // piece.
    bool PickBlock(int x, int y);

    // The block last chosen, in ascending cell order.
    int blockTopLeft = 0;
    int blockTopRight = 0;
    int blockBottomLeft = 0;
    int blockBottomRight = 0;

private:
    void RemoveReadyMatches();

    // The turn tried on the data and taken back: true when it completes a
    // group. The board stays Idle; the group's pieces stay marked.
    bool CompletesGroup(Turn turn);
    bool PickTurn(int x, int y) override;
    void TryTurn(Turn turn) override;
    void TurnBlock(Turn turn);
    void UnturnBlock(Turn turn);
    void TouchBlock();
    void AnimateTurn(Turn turn, int& step);
    // Tries the turn of every block, by its bottom-right cell from the last
    // cell to the first; true when one completes a group. The search stops
    // at the first such block, which the block fields then name.
    bool TryEveryBlock(Turn turn, bool stopAtFirst);
    bool PickBlockAtCorner(int cell);
};

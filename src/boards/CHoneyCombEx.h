#pragma once

#include "boards/CHoneyComb.h"
#include "boards/TurningBoard.h"

#include <string>
#include <vector>

// The board of the extended hexagonal game. A move turns three pieces (the
// triangle nearest the pointer) by one place (left button clockwise, right
// button counter-clockwise) and is accepted only when it completes a group:
// at least lineLen pieces of one colour joined through the six neighbours.
// Each group scores once per match test.
class CHoneyCombEx : public TurningBoard<CHoneyComb> {
public:
    CHoneyCombEx(OEngine* owner, const PictureSet* pictures, std::vector<OClip*>* extraClips,
                 OConfig* gameConfig, const std::string& prefix, int level);

    void OnMouseMove(int x, int y) override;
    bool FindMove() override;
    void AnimateMove() override;
    void AnimateReverseMove() override;
    void CountMoves() override;

    // Chooses the triangle for the point (see HexLayout::ChooseTriangle);
    // true when all three cells are on the board and hold a piece.
    bool PickTriangle(int x, int y);

    // Entries 0 to 2: the triangle last chosen, clockwise on the screen;
    // entries 3 and 4: the two candidates not chosen.
    int triangleCells[5] = {0, 0, 0, 0, 0};

private:
    void RemoveReadyMatches();

    // The turn tried on the data and taken back: true when it completes a
    // group. The board stays Idle; the group's pieces stay marked.
    bool CompletesGroup(Turn turn);
    bool PickTurn(int x, int y) override;
    void TryTurn(Turn turn) override;
    void TurnTriangle(Turn turn);
    void TouchTriangle();
    void AnimateTurn(Turn turn, int& step);
};

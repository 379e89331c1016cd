/*
 * Runs a board on which a move turns a 2x2 block instead of swapping two pieces. The four block
 * fields are the shared state: PickBlock fills them, and the trial, the animation and the search
 * read them, so a block must be picked before it is turned. A turn is first tried on the data and
 * taken back; if it completes a group, the state becomes Moving or MovingReverse, and the
 * animation turns the block for good after its last step. The hover, the search and the count pick
 * blocks as well, but return early unless the board is Idle, so a running turn keeps its block.
 */
#include "boards/CGenericGridEx.h"

#include "boards/AnimationCounters.h"
#include "boards/BoardMath.h"
#include "boards/GroupKeys.h"
#include "framework/controls/AClipNum.h"
#include "framework/controls/OClipButton.h"
#include "framework/screen/OClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A quarter turn in 15 steps advances the block by 6 degrees per tick.
constexpr int kBlockTurnSteps = 15;
constexpr double kMovingDepth = -10;

} // namespace

CGenericGridEx::CGenericGridEx(OEngine* ownerScreen, const PictureSet* pictureSet,
                               std::vector<OClip*>* extras, OConfig* gameConfig,
                               const std::string& prefix, int level)
    : TurningBoard(ownerScreen, pictureSet, extras, gameConfig, prefix, level) {
    // The base constructor re-rolled straight runs; groups are checked here,
    // where the calls reach this class.
    RemoveReadyMatches();
    moveSteps = kBlockTurnSteps;
    SnapshotTurn();
}

bool CGenericGridEx::PickTurn(int x, int y) {
    return PickBlock(x, y);
}

void CGenericGridEx::RemoveReadyMatches() {
    RerollReadyMatches(kDelayModulus, true);
    ResetBallVisuals();
    state = BoardState::Appearing;
}

bool CGenericGridEx::PickBlock(int x, int y) {
    // The outer half cell on the left and right is refused because one cell further across would
    // land in a neighbouring row. With left 0, width 8 and gridWidth 50, x must lie from 25 to
    // 373.
    if (x < left + gridWidth / 2 || x > left + width * gridWidth - gridWidth / 2 - 2)
        return false;
    const int cell = PixelToCell(x, y);
    if (cell == -1)
        return false;
    int cx = 0;
    int cy = 0;
    CellToPixel(cell, cx, cy);
    cx += gridWidth / 2;
    cy += gridHeight / 2;
    // The quadrant of the cell under the pointer names the corner it is nearest to. With width 8,
    // the upper left quadrant of cell 10 gives 10, 9, 2 and 1, which sort to 1, 2, 9, 10: top
    // left, top right, bottom left, bottom right.
    const int across = x < cx ? -1 : 1;
    const int upDown = y < cy ? -width : width;
    int block[4] = {cell, cell + across, cell + upDown, cell + upDown + across};
    std::sort(std::begin(block), std::end(block));
    blockTopLeft = block[0];
    blockTopRight = block[1];
    blockBottomLeft = block[2];
    blockBottomRight = block[3];
    // The fields are already overwritten when this fails, so they may name cells off the board.
    // The top and bottom edges have no check of their own and rely on this test.
    return std::all_of(std::begin(block), std::end(block), [this](int c) { return HoldsPiece(c); });
}

// The cell's own top left pixel lies left of and above its centre, so PickBlock steps left and up
// and the cell becomes the bottom right of the block. Cells in the first column or row have no
// such block and give false.
bool CGenericGridEx::PickBlockAtCorner(int cell) {
    int x = 0;
    int y = 0;
    CellToPixel(cell, x, y);
    return PickBlock(x, y);
}

// Shifts the four pieces round by one place, with one piece held aside to free the first slot.
// Only the ownership in cells moves; the pieces' own cell numbers stay old until AnimateTurn
// corrects them.
void CGenericGridEx::TurnBlock(Turn turn) {
    auto& topLeft = cells[blockTopLeft];
    auto& topRight = cells[blockTopRight];
    auto& bottomLeft = cells[blockBottomLeft];
    auto& bottomRight = cells[blockBottomRight];
    std::unique_ptr<CGenericBall> held = std::move(topLeft);
    if (turn == Turn::Clockwise) {
        topLeft = std::move(bottomLeft);
        bottomLeft = std::move(bottomRight);
        bottomRight = std::move(topRight);
        topRight = std::move(held);
    } else {
        topLeft = std::move(topRight);
        topRight = std::move(bottomRight);
        bottomRight = std::move(bottomLeft);
        bottomLeft = std::move(held);
    }
}

void CGenericGridEx::UnturnBlock(Turn turn) {
    TurnBlock(turn == Turn::Clockwise ? Turn::CounterClockwise : Turn::Clockwise);
}

void CGenericGridEx::TouchBlock() {
    for (int cell : {blockTopLeft, blockTopRight, blockBottomLeft, blockBottomRight})
        touchedCells.push_back(cell);
}

bool CGenericGridEx::CompletesGroup(Turn turn) {
    // Starting from Idle keeps an earlier result from being taken for a match of this trial.
    state = BoardState::Idle;
    TurnBlock(turn);
    TouchBlock();
    const bool completes = FindMatches();
    UnturnBlock(turn);
    // A match found in the trial must not start a removal, because the pieces are back in their
    // old cells.
    state = BoardState::Idle;
    return completes;
}

void CGenericGridEx::TryTurn(Turn turn) {
    if (!CompletesGroup(turn))
        return;
    // The reset comes first, since it puts pieces at rest and would undo the release and the depth
    // given to the block below.
    ResetBallVisuals();
    for (int cell : {blockTopLeft, blockTopRight, blockBottomLeft, blockBottomRight}) {
        cells[cell]->Unstop();
        cells[cell]->SetDepth(kMovingDepth);
    }
    // The pieces are still in their old cells here. The state only tells Tick which way to
    // animate, and AnimateTurn makes the turn in the data when it ends.
    state = turn == Turn::Clockwise ? BoardState::Moving : BoardState::MovingReverse;
}

void CGenericGridEx::OnMouseMove(int x, int y) {
    if (state != BoardState::Idle)
        return;
    const bool picked = PickBlock(x, y);
    const int block[] = {blockTopLeft, blockTopRight, blockBottomLeft, blockBottomRight};
    for (int cell = 0; cell < static_cast<int>(cells.size()); ++cell) {
        if (!cells[cell])
            continue;
        // The result of the pick is tested first because a failed pick can leave an old or partly
        // invalid block in the fields.
        if (picked && std::find(std::begin(block), std::end(block), cell) != std::end(block)) {
            cells[cell]->SetAnimating();
        } else {
            cells[cell]->StopAtFrameZero();
        }
    }
}

void CGenericGridEx::AnimateMove() {
    AnimateTurn(Turn::Clockwise, g_blockTurnStep);
}

void CGenericGridEx::AnimateReverseMove() {
    AnimateTurn(Turn::CounterClockwise, g_blockReverseTurnStep);
}

// Moves the four pieces along a circle round the block's centre for moveSteps ticks and commits
// the turn on the tick after. The step counter belongs to the direction and is handed in by
// reference so that it lasts between ticks.
void CGenericGridEx::AnimateTurn(Turn turn, int& step) {
    const int block[] = {blockTopLeft, blockTopRight, blockBottomLeft, blockBottomRight};
    const int tick = ++step;
    if (tick <= moveSteps) {
        int xs[4];
        int ys[4];
        int sumX = 0;
        int sumY = 0;
        for (int i = 0; i < 4; ++i) {
            CellToPixel(block[i], xs[i], ys[i]);
            sumX += xs[i];
            sumY += ys[i];
        }
        const int mx = sumX / 4;
        const int my = sumY / 4;
        const double radius = std::hypot(xs[0] - mx, ys[0] - my);
        // Guards the division below. The step has already been counted, so the turn still reaches
        // its commit.
        if (radius <= 0)
            return;
        // y grows downwards, so a growing angle turns clockwise on the screen.
        const double turned = tick * (kPi / 2) / moveSteps;
        for (int i = 0; i < 4; ++i) {
            // Arccos yields only angles from 0 to pi, so pieces above the centre get the negative
            // angle. With 50 pixel cells at (0, 0), the centre is (25, 25) and the top left piece
            // starts at -135 degrees; clockwise tick 5 of 15 adds 30, which places it at (16, -9).
            double angle = ClampedArccos((xs[i] - mx) / radius);
            if (ys[i] - my < 0)
                angle = -angle;
            angle += turn == Turn::Clockwise ? turned : -turned;
            cells[block[i]]->PlaceAt(mx + std::trunc(radius * std::cos(angle)),
                                     my + std::trunc(radius * std::sin(angle)));
        }
        return;
    }

    // The pieces change cells only now, then take their new numbers and exact positions, which
    // removes what truncation left over. The touched cells must be listed before FindMatches,
    // which looks for groups from them.
    TurnBlock(turn);
    for (int cell : block) {
        int x = 0;
        int y = 0;
        CellToPixel(cell, x, y);
        cells[cell]->cell = cell;
        cells[cell]->PlaceAt(x, y);
    }
    TouchBlock();
    step = 0;
    // Should the turn no longer complete a group, the board rests instead of
    // turning again.
    state = BoardState::Idle;
    FindMatches();
}

bool CGenericGridEx::TryEveryBlock(Turn turn, bool stopAtFirst) {
    bool completes = false;
    for (int cell = static_cast<int>(cells.size()) - 1; cell >= 0; --cell) {
        // The corner of the cell chooses the block whose bottom-right it is.
        if (!PickBlockAtCorner(cell) || !CompletesGroup(turn))
            continue;
        completes = true;
        // Returning at once leaves the block fields on the block that was found; a full pass
        // leaves them on the last block picked.
        if (stopAtFirst)
            return true;
    }
    return completes;
}

// The trial turns show nothing and leave only marks behind, so one reset at
// the end puts every piece at rest, as a reset after each trial would.

bool CGenericGridEx::FindMove() {
    if (state != BoardState::Idle)
        return false;
    const bool found =
        TryEveryBlock(Turn::Clockwise, true) || TryEveryBlock(Turn::CounterClockwise, true);
    ResetBallVisuals();
    return found;
}

void CGenericGridEx::CountMoves() {
    if (state != BoardState::Idle)
        return;
    // Both passes run to the end so that the keys of the groups they complete add up. Counting
    // distinct keys makes a group that several turns complete count once.
    groupKeys.clear();
    TryEveryBlock(Turn::Clockwise, false);
    TryEveryBlock(Turn::CounterClockwise, false);
    ResetBallVisuals();
    movesCounter->SetValue(CountDistinctKeys(groupKeys), true);
    state = BoardState::Idle;
}

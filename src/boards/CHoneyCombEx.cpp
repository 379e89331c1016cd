#include "boards/CHoneyCombEx.h"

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

constexpr int kTriangleTurnSteps = 12;
constexpr double kMovingDepth = -10;

// The circle of the turn: its centre stands this many cells beside the lone
// cell of the triangle, towards the other two; turning to the left the
// circle is a little wider.
constexpr double kCentreOffsetCells = 0.625;
constexpr double kRadiusCells = 0.625;
constexpr double kRightRadiusCells = 0.65;

} // namespace

CHoneyCombEx::CHoneyCombEx(OEngine* ownerScreen, const PictureSet* pictureSet,
                           std::vector<OClip*>* extras, OConfig* gameConfig,
                           const std::string& prefix, int level)
    : TurningBoard(ownerScreen, pictureSet, extras, gameConfig, prefix, level) {
    // The hexagonal constructor re-rolled straight runs; groups are checked
    // here, where the calls reach this class.
    RemoveReadyMatches();
    moveSteps = kTriangleTurnSteps;
    SnapshotTurn();
}

bool CHoneyCombEx::PickTurn(int x, int y) {
    return PickTriangle(x, y);
}

void CHoneyCombEx::RemoveReadyMatches() {
    RerollReadyMatches(kDelayModulus, true);
    ResetBallVisuals();
    state = BoardState::Appearing;
}

bool CHoneyCombEx::PickTriangle(int x, int y) {
    if (!Layout().ChooseTriangle(x, y, triangleCells))
        return false;
    return HoldsPiece(triangleCells[0]) && HoldsPiece(triangleCells[1]) &&
           HoldsPiece(triangleCells[2]);
}

void CHoneyCombEx::TurnTriangle(Turn turn) {
    auto& first = cells[triangleCells[0]];
    auto& second = cells[triangleCells[1]];
    auto& third = cells[triangleCells[2]];
    std::unique_ptr<CGenericBall> held = std::move(first);
    if (turn == Turn::Clockwise) {
        // Every piece moves one place along first -> second -> third -> first.
        first = std::move(third);
        third = std::move(second);
        second = std::move(held);
    } else {
        first = std::move(second);
        second = std::move(third);
        third = std::move(held);
    }
}

void CHoneyCombEx::TouchTriangle() {
    for (int i = 0; i < 3; ++i)
        touchedCells.push_back(triangleCells[i]);
}

bool CHoneyCombEx::CompletesGroup(Turn turn) {
    state = BoardState::Idle;
    TurnTriangle(turn);
    TouchTriangle();
    const bool completes = FindMatches();
    TurnTriangle(turn == Turn::Clockwise ? Turn::CounterClockwise : Turn::Clockwise);
    state = BoardState::Idle;
    return completes;
}

void CHoneyCombEx::TryTurn(Turn turn) {
    if (!CompletesGroup(turn))
        return;
    ResetBallVisuals();
    for (int i = 0; i < 3; ++i) {
        cells[triangleCells[i]]->Unstop();
        cells[triangleCells[i]]->SetDepth(kMovingDepth);
    }
    state = turn == Turn::Clockwise ? BoardState::Moving : BoardState::MovingReverse;
}

void CHoneyCombEx::OnMouseMove(int x, int y) {
    if (state != BoardState::Idle)
        return;
    const bool picked = PickTriangle(x, y);
    for (int cell = 0; cell < static_cast<int>(cells.size()); ++cell) {
        if (!cells[cell])
            continue;
        if (picked && std::find(triangleCells, triangleCells + 3, cell) != triangleCells + 3) {
            cells[cell]->SetAnimating();
        } else {
            cells[cell]->StopAtFrameZero();
        }
    }
}

void CHoneyCombEx::AnimateMove() {
    AnimateTurn(Turn::Clockwise, g_triangleTurnStep);
}

void CHoneyCombEx::AnimateReverseMove() {
    AnimateTurn(Turn::CounterClockwise, g_triangleReverseTurnStep);
}

void CHoneyCombEx::AnimateTurn(Turn turn, int& step) {
    const int tick = ++step;
    if (tick <= moveSteps) {
        int xs[3];
        int ys[3];
        for (int i = 0; i < 3; ++i)
            CellToPixel(triangleCells[i], xs[i], ys[i]);
        // Two cells share a column; the lone one stands beside them. The
        // first cell farther right than both others, or else farther left,
        // is taken.
        int lone = 0;
        bool loneOnRight = false;
        for (int i = 0; i < 3; ++i) {
            const int a = xs[(i + 1) % 3];
            const int b = xs[(i + 2) % 3];
            if (xs[i] > a && xs[i] > b) {
                lone = i;
                loneOnRight = true;
                break;
            }
            if (xs[i] < a && xs[i] < b) {
                lone = i;
                break;
            }
        }
        const double offset = gridWidth * kCentreOffsetCells;
        const double centreX = std::trunc(loneOnRight ? xs[lone] - offset : xs[lone] + offset);
        const double centreY = ys[lone];
        const double radius = gridWidth * (loneOnRight ? kRightRadiusCells : kRadiusCells);
        if (radius <= 0)
            return;
        // y grows downwards, so a growing angle turns clockwise on the screen.
        const double turned = tick * (2 * kPi / 3) / moveSteps;
        for (int i = 0; i < 3; ++i) {
            double angle = ClampedArccos((xs[i] - centreX) / radius);
            if (ys[i] - centreY < 0)
                angle = -angle;
            angle += turn == Turn::Clockwise ? turned : -turned;
            cells[triangleCells[i]]->PlaceAt(centreX + std::trunc(radius * std::cos(angle)),
                                             centreY + std::trunc(radius * std::sin(angle)));
        }
        return;
    }

    // The circle passes near the cells but not through them: the commit puts
    // every piece exactly into place.
    TurnTriangle(turn);
    for (int i = 0; i < 3; ++i) {
        const int cell = triangleCells[i];
        int x = 0;
        int y = 0;
        CellToPixel(cell, x, y);
        cells[cell]->cell = cell;
        cells[cell]->PlaceAt(x, y);
    }
    TouchTriangle();
    step = 0;
    // Should the turn no longer complete a group, the board rests instead of
    // turning again.
    state = BoardState::Idle;
    FindMatches();
}

// The trial turns show nothing and leave only marks behind, so one reset at
// the end puts every piece at rest, as a reset after each trial would.

bool CHoneyCombEx::FindMove() {
    if (state != BoardState::Idle)
        return false;
    const HexLayout layout = Layout();
    for (int i = 0; i < layout.ProbeRows(); ++i) {
        for (int j = 0; j < layout.ProbeColumns(); ++j) {
            int x = 0;
            int y = 0;
            layout.ProbePoint(i, j, x, y);
            if (PickTriangle(x, y) &&
                (CompletesGroup(Turn::Clockwise) || CompletesGroup(Turn::CounterClockwise))) {
                ResetBallVisuals();
                return true;
            }
        }
    }
    ResetBallVisuals();
    return false;
}

void CHoneyCombEx::CountMoves() {
    if (state != BoardState::Idle)
        return;
    const HexLayout layout = Layout();
    groupKeys.clear();
    for (int i = 0; i < layout.ProbeRows(); ++i) {
        for (int j = 0; j < layout.ProbeColumns(); ++j) {
            int x = 0;
            int y = 0;
            layout.ProbePoint(i, j, x, y);
            if (!PickTriangle(x, y))
                continue;
            CompletesGroup(Turn::Clockwise);
            CompletesGroup(Turn::CounterClockwise);
        }
    }
    ResetBallVisuals();
    movesCounter->SetValue(CountDistinctKeys(groupKeys), true);
    state = BoardState::Idle;
}

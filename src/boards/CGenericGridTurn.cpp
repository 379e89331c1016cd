// The turn cycle: the swap animation and its commit, the removal of matched
// pieces, the rise into the gaps and the refill from below, cascades, and the
// appear, win and no-move animations. Every step counts frame ticks.

#include "boards/AnimationCounters.h"
#include "boards/BoardMath.h"
#include "boards/CGenericGrid.h"
#include "framework/controls/AClipNum.h"
#include "framework/screen/OClip.h"
#include "framework/screen/OEngine.h"
#include "platform/Random.h"
#include "sound/OSound.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr double kMovingDepth = -10;
constexpr double kFlyingDepth = -1000;
constexpr double kWinnerDepth = -10000;

// Chances, in 100, per tick and piece or column.
constexpr int kTakeOffChance = 20;
constexpr int kRiseChance = 35;
constexpr int kWinTakeOffChance = 3;
constexpr int kFreezeChance = 20;
constexpr int kThawChance = 1;

// The rise starts on the 12th removal tick with nothing left to take off.
constexpr int kQuietTicksBeforeRise = 10;
// The no-move freeze ends on its 151st tick; every 5th tick a few pieces thaw.
constexpr int kNoMovesTicks = 150;
constexpr int kThawEvery = 5;

// Pieces fly until they are above these lines.
constexpr double kFlyOffY = -80;
constexpr double kWinFlyOffY = -200;
// New pieces start below the play area, whose bottom edge this is.
constexpr int kPlayAreaBottom = 600;
constexpr int kPlayAreaRight = 800;

// Gives a speed from 6.00 to 7.99 in steps of 0.01.
double WaypointSpeed() {
    return (platform::rand() % 200) * 0.01 + 6.0;
}

// A wobbling path straight up from (x, y) to the target, which it reaches
// exactly with its last waypoint.
std::deque<PointSpeed> RisePath(double x, double y, int targetX, int targetY) {
    std::deque<PointSpeed> path;
    // A step climbs 0 to 49 and sways by -10 to 9. From 600 to a target of 550, steps of 30 and 25
    // give 570 and then 545, which is pulled back to 550. A start already at or above the target
    // gives an empty path, which the callers treat as arrived.
    while (targetY < y) {
        y -= platform::rand() % 50;
        x += platform::rand() % 20 - 10;
        if (y <= targetY) {
            y = targetY;
            x = targetX;
        }
        path.push_back(PointSpeed{x, y, 0, 0, WaypointSpeed()});
    }
    return path;
}

} // namespace

// Advances the board by one step of whatever its state calls for. The step methods change the
// state themselves, and the new one takes effect on the next tick.
void CGenericGrid::Tick(int) {
    switch (state) {
    case BoardState::Moving:
        AnimateMove();
        break;
    case BoardState::MovingReverse:
        AnimateReverseMove();
        break;
    case BoardState::Appearing:
        AnimateAppear();
        break;
    case BoardState::Removing:
        AnimateRemoval();
        break;
    case BoardState::Rising:
    case BoardState::Refilling:
        AnimateRiseAndRefill();
        break;
    case BoardState::Won:
        AnimateWin();
        break;
    case BoardState::NoMoves:
        AnimateNoMoves();
        break;
    case BoardState::Idle:
    case BoardState::Finished:
        break;
    }
    // Runs in every state, so pieces still flying off are cleared away even after the board has
    // moved on.
    ReapFlownBall();
}

// Swings the two pieces half a turn round the point midway between them for moveSteps ticks, then
// commits the swap on the next one.
void CGenericGrid::AnimateMove() {
    ++g_moveStep;
    if (g_moveStep <= moveSteps) {
        int xa = 0;
        int ya = 0;
        int xb = 0;
        int yb = 0;
        CellToPixel(moveCellA, xa, ya);
        CellToPixel(moveCellB, xb, yb);
        const double cx = (xa + xb) * 0.5;
        const double cy = (ya + yb) * 0.5;
        const double radius = std::hypot(xa - cx, ya - cy);
        // Coinciding positions would divide by zero; the counter has already advanced, so the
        // commit is still reached.
        if (radius <= 0)
            return;
        double alpha = ClampedArccos((xa - cx) / radius);
        if (ya - cy < 0)
            alpha = -alpha;
        // y grows downwards, so a growing angle turns clockwise on the screen.
        alpha += g_moveStep * kPi / moveSteps;
        const double beta = alpha + kPi;
        cells[moveCellA]->PlaceAt(cx + std::trunc(radius * std::cos(alpha)),
                                  cy + std::trunc(radius * std::sin(alpha)));
        cells[moveCellB]->PlaceAt(cx + std::trunc(radius * std::cos(beta)),
                                  cy + std::trunc(radius * std::sin(beta)));
        return;
    }

    // TryMove took its trial swap back, so the data changes only here. Numbers and positions are
    // then set exactly, without the truncation of the animation.
    std::swap(cells[moveCellA], cells[moveCellB]);
    for (int cell : {moveCellA, moveCellB}) {
        int x = 0;
        int y = 0;
        CellToPixel(cell, x, y);
        cells[cell]->cell = cell;
        cells[cell]->PlaceAt(x, y);
    }
    // Idle must be set before FindMatches, which changes it to Removing when there is a run and
    // otherwise leaves it alone.
    state = BoardState::Idle;
    g_moveStep = 0;
    touchedCells.push_back(moveCellA);
    touchedCells.push_back(moveCellB);
    // Old marks must go before the search; clearing afterwards would wipe the marks of the new
    // run.
    ClearMarks();
    FindMatches();
}

// Stops each piece as it reaches frame 0 and waits until the whole board has done so.
void CGenericGrid::AnimateAppear() {
    bool allAtFrameZero = true;
    for (auto& ball : cells) {
        if (!ball)
            continue;
        if (ball->picture->currentFrame == 0) {
            ball->picture->stopped = ball->shadow->stopped = true;
        } else {
            allAtFrameZero = false;
        }
    }
    if (!allAtFrameZero)
        return;
    // CountMoves and FindMove both return early unless the board is Idle, so this has to come
    // first.
    state = BoardState::Idle;
    CountMoves();
    // A board that comes to rest without a move would otherwise wait forever.
    if (!FindMove())
        BeginNoMoves();
}

// Sends marked pieces off at random moments, each with a 20 in 100 chance per tick. When none is
// left waiting, a short pause is counted before the rise begins.
void CGenericGrid::AnimateRemoval() {
    bool busy = false;
    for (std::size_t cell = 0; cell < cells.size(); ++cell) {
        // The number is drawn before the cell is examined, so empty and unmarked cells use one up
        // too.
        const int chance = platform::rand() % 100;
        CGenericBall* ball = cells[cell].get();
        if (!ball || !ball->marked || !ball->picture->path.empty())
            continue;
        if (chance < kTakeOffChance) {
            TakeOff(static_cast<int>(cell));
        } else {
            busy = true;
        }
    }
    if (busy)
        return;
    const int quietTicks = g_removalQuietTicks++;
    if (quietTicks > kQuietTicksBeforeRise) {
        g_removalQuietTicks = 0;
        BeginRise();
    }
}

void CGenericGrid::TakeOff(int cell) {
    // Ownership passes from the cell to flyingBalls. The null left behind is the gap that the rise
    // and the refill look for.
    std::unique_ptr<CGenericBall> ball = std::move(cells[cell]);
    ball->SetDelay(RandomDelay(kDelayModulus));
    ball->SetDepth(kFlyingDepth);
    ball->Unstop();
    double x = ball->picture->x;
    double y = ball->picture->y;
    std::deque<PointSpeed> path;
    // The path climbs by 0 to 49 per waypoint until it ends at or above -80; ReapFlownBall removes
    // the piece once the path is used up.
    while (y > kFlyOffY) {
        y -= platform::rand() % 50;
        x += platform::rand() % 40 - 20;
        path.push_back(PointSpeed{x, y, 0, 0, WaypointSpeed()});
    }
    ball->SetPath(path);
    flyingBalls.push_back(std::move(ball));
}

void CGenericGrid::BeginRise() {
    state = BoardState::Rising;
}

// Closes the gaps in stages: the remaining pieces rise, new ones are sent from below, and the
// arrivals are put into their cells. The variable quiet means that nothing on this tick still has
// to be waited for.
void CGenericGrid::AnimateRiseAndRefill() {
    bool quiet = true;
    if (state == BoardState::Rising) {
        for (int column = 0; column < width; ++column) {
            if (RiseInColumn(column))
                quiet = false;
        }
        for (auto& ball : cells) {
            // A piece that has used up its path has reached its cell and is put to rest; the stage
            // below waits until those in the cells are.
            if (ball && !ball->picture->stopped && ball->picture->path.empty())
                ball->StopAtFrameZero();
        }
        // Without the check for an empty risingBalls, the next tick would fill the same gaps a
        // second time, as new pieces enter the cells only on arrival.
        if (quiet && risingBalls.empty()) {
            for (int column = 0; column < width; ++column)
                RefillColumn(column);
        }
    }
    if (quiet && std::all_of(cells.begin(), cells.end(),
                             [](const auto& ball) { return !ball || ball->picture->stopped; })) {
        state = BoardState::Refilling;
        // A landing clears quiet, so the cycle ends on a later tick at the earliest.
        if (SettleArrivals())
            quiet = false;
    }
    if (quiet && risingBalls.empty())
        EndCycle();
}

// Starts at most one piece per tick in the column. It returns true as long as a piece has a gap
// above it, even when the draw keeps that piece in place.
bool CGenericGrid::RiseInColumn(int column) {
    int gaps = 0;
    for (int row = 0; row < height; ++row) {
        const int cell = row * width + column;
        CGenericBall* ball = cells[cell].get();
        if (!ball) {
            ++gaps;
            continue;
        }
        if (gaps == 0)
            continue;
        // The highest piece below a gap; the column waits when it stays put.
        if (platform::rand() % 100 < kRiseChance) {
            // The gaps lie directly above this piece, so it goes to the highest of them. With
            // width 8 and two gaps, the piece in cell 43 goes to 27.
            const int dest = cell - gaps * width;
            ball->cell = dest;
            int targetX = 0;
            int targetY = 0;
            CellToPixel(dest, targetX, targetY);
            ball->SetPath(RisePath(ball->picture->x, ball->picture->y, targetX, targetY));
            ball->SetAnimating();
            ball->SetDepth(kMovingDepth);
            // The data moves at once while the picture is still travelling, so on the next tick
            // the piece below already sees the new gap. The touched cell is tested when the cycle
            // ends.
            cells[dest] = std::move(cells[cell]);
            touchedCells.push_back(dest);
        }
        return true;
    }
    return false;
}

void CGenericGrid::RefillColumn(int column) {
    int filled = 0;
    for (int row = 0; row < height; ++row) {
        if (cells[row * width + column])
            continue;
        ++filled;
        // After the rise the empty cells form one block at the bottom: the
        // k-th empty cell from the top is filled for the k-th from the bottom.
        const int dest = (height - filled) * width + column;
        int targetX = 0;
        int targetY = 0;
        CellToPixel(dest, targetX, targetY);
        // With height 8 and three empty cells, the first piece goes to row 7 and starts two cells
        // below 600, the third goes to row 5 and starts at 600. The new pieces thus start stacked
        // in their final order.
        const int startY = (CountEmptyInColumn(column) - filled) * gridHeight + kPlayAreaBottom;
        // Ordinary draws give 1 to colors, the last being the piece to collect. With no colours,
        // the joker 0 is used, which also avoids a division by zero.
        int colour = colors > 0 ? platform::rand() % colors + 1 : 0;
        // bonusRisk counts in ten-thousandths: 250 turns 2.5 in 100 new pieces into jokers.
        if (platform::rand() % 10000 < bonusRisk)
            colour = 0;
        auto ball = NewPiece(colour);
        ball->cell = dest;
        ball->SetDelay(RandomDelay(kDelayModulus));
        ball->PlaceAt(targetX, startY);
        ball->SetDepth(kMovingDepth);
        owner->AddClip(ball->picture.get());
        owner->AddClip(ball->shadow.get());
        ball->SetPath(RisePath(targetX, startY, targetX, targetY));
        risingBalls.push_back(std::move(ball));
        touchedCells.push_back(dest);
    }
}

// Puts new pieces whose path is used up into the cell they were made for and reports whether there
// were any. Until then they live in risingBalls and their cells stay empty.
bool CGenericGrid::SettleArrivals() {
    bool arrived = false;
    for (auto it = risingBalls.begin(); it != risingBalls.end();) {
        CGenericBall* ball = it->get();
        if (!ball->picture->path.empty()) {
            ++it;
            continue;
        }
        ball->StopAtFrameZero();
        cells[ball->cell] = std::move(*it);
        it = risingBalls.erase(it);
        arrived = true;
    }
    return arrived;
}

// Closes one round of removal and refill. A new match sends the board back to Removing; otherwise
// it comes to rest and is checked for a win, then for a possible move.
void CGenericGrid::EndCycle() {
    ResetBallVisuals();
    if (cycleCount < INT_MAX)
        ++cycleCount;
    UpdateCollectionCounter();
    // Raised before the match test, so runs made by the falling-in of pieces score one deltaScore
    // more per round than those of the player's own swap.
    ++cascade;
    if (FindMatches()) {
        if (g_sound)
            g_sound->Play(SoundEffect::Cascade, false);
        return;
    }
    state = BoardState::Idle;
    // Must precede FindMove, whose trial swaps run the same matching and would otherwise add
    // points.
    scoringOn = false;
    CountMoves();
    cascade = 0;
    // The win is checked first, so a full collection wins even on a board without a move.
    if (IsCollectionComplete()) {
        levelWon = true;
        BeginWin();
    } else if (FindMove()) {
        SnapshotTurn();
    } else {
        BeginNoMoves();
    }
}

// Removes at most one piece per tick. Its clips are taken from the engine before the erase
// destroys the piece that holds them.
void CGenericGrid::ReapFlownBall() {
    auto flown = std::find_if(flyingBalls.begin(), flyingBalls.end(),
                              [](const auto& ball) { return ball->picture->path.empty(); });
    if (flown == flyingBalls.end())
        return;
    owner->RemoveClip((*flown)->picture.get(), false);
    owner->RemoveClip((*flown)->shadow.get(), false);
    flyingBalls.erase(flown);
}

int CGenericGrid::CountEmptyInColumn(int column) {
    int empty = 0;
    for (int row = 0; row < height; ++row) {
        if (!cells[row * width + column])
            ++empty;
    }
    return empty;
}

int CGenericGrid::CountSpecialPieces() {
    return static_cast<int>(std::count_if(cells.begin(), cells.end(), [this](const auto& ball) {
        return ball && ball->colour == colors;
    }));
}

void CGenericGrid::UpdateCollectionCounter() {
    // Shows how many are still to be collected, held at 0 when the board has more than needed.
    collectionCounter->SetValue(std::max(0, collectionSize - CountSpecialPieces()), false);
}

bool CGenericGrid::IsCollectionComplete() {
    return CountSpecialPieces() >= collectionSize;
}

void CGenericGrid::ClearMarks() {
    for (auto& ball : cells) {
        if (ball) {
            ball->marked = false;
            ball->SetDepth(0);
        }
    }
}

void CGenericGrid::BeginWin() {
    state = BoardState::Won;
}

// Launches resting pieces at random, 3 in 100 per tick, until none is in view. Unlike in TakeOff,
// the pieces stay in their cells, where the test below can follow them.
void CGenericGrid::AnimateWin() {
    for (std::size_t cell = 0; cell < cells.size(); ++cell) {
        const int chance = platform::rand() % 100;
        CGenericBall* ball = cells[cell].get();
        if (ball && ball->picture->path.empty() && chance < kWinTakeOffChance)
            LaunchWinner(static_cast<int>(cell));
    }
    const bool anyInView = std::any_of(cells.begin(), cells.end(), [this](const auto& ball) {
        return ball && ball->picture->y > -gridHeight && ball->picture->x > -gridWidth &&
               ball->picture->x < kPlayAreaRight;
    });
    if (!anyInView)
        state = BoardState::Finished;
}

void CGenericGrid::LaunchWinner(int cell) {
    CGenericBall* ball = cells[cell].get();
    ball->SetDelay(RandomDelay(kDelayModulus));
    ball->SetDepth(kWinnerDepth);
    ball->Unstop();
    // Pieces left of the middle column drift left, those right of it right.
    const int drift = cell % width - width / 2;
    double x = ball->picture->x;
    double y = ball->picture->y;
    std::deque<PointSpeed> path;
    while (y > kWinFlyOffY) {
        y -= platform::rand() % 50;
        // The product is taken before the remainder, and the remainder keeps its sign. With width
        // 8, column 1 has drift -3, so a draw of 20 gives -60 and a shift of -10; the middle
        // column with drift 0 goes straight up.
        x += platform::rand() * drift % 50;
        path.push_back(PointSpeed{x, y, 0, 0, WaypointSpeed()});
    }
    ball->SetPath(path);
}

void CGenericGrid::BeginNoMoves() {
    state = BoardState::NoMoves;
}

void CGenericGrid::AnimateNoMoves() {
    // A piece at frame 0 draws its chance even when it is stopped already.
    for (auto& ball : cells) {
        if (!ball || ball->picture->currentFrame != 0)
            continue;
        if (platform::rand() % 100 < kFreezeChance && !ball->picture->stopped)
            ball->StopAtFrameZero();
    }
    ++g_noMovesTicks;
    if (g_noMovesTicks > kNoMovesTicks) {
        g_noMovesTicks = 0;
        state = BoardState::Finished;
    }
    // On the last tick the counter is already back at 0, so this pass runs then as well.
    if (g_noMovesTicks % kThawEvery != 0)
        return;
    for (auto& ball : cells) {
        if (ball && ball->picture->currentFrame == 0 && platform::rand() % 100 < kThawChance)
            ball->SetAnimating();
    }
}

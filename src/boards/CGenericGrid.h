#pragma once

#include "boards/BoardState.h"
#include "boards/CGenericBall.h"
#include "boards/PictureSet.h"

#include <memory>
#include <string>
#include <vector>

class AClipNum;
class OClip;
class OClipButton;
class OClipControl;
class OConfig;
class OEngine;

// The board of the plain square game and the base of every other board. It
// holds the pieces of one level on a grid of cells, reads the level from the
// game configuration, shows its pieces, hint button and counters on the screen
// that owns it, and plays the level through its turn cycle, one step per tick.
//
// The virtual operations keep one order in every board class; the variants
// replace some of them. The constructor runs FillBoard and SnapshotTurn while
// the object is still a CGenericGrid, so a derived board starts from a board
// filled by the square rules and re-checks it in its own constructor.
class CGenericGrid {
public:
    // prefix is the kind word followed by the difficulty word
    // ("generic_novice"); level counts from 1. The configuration and the level
    // are used only while the board is built. A level outside the walk is
    // clamped into it, and the board then refuses to restore a saved game.
    CGenericGrid(OEngine* owner, const PictureSet* pictures, std::vector<OClip*>* extraClips,
                 OConfig* gameConfig, const std::string& prefix, int level);
    virtual ~CGenericGrid();

    CGenericGrid(const CGenericGrid&) = delete;
    CGenericGrid& operator=(const CGenericGrid&) = delete;

    virtual void OnLButtonDown(int x, int y);
    virtual void OnRButtonDown(int x, int y);
    virtual void OnControl(OClipControl* control);
    virtual void Tick(int elapsedMs);
    virtual void OnMouseMove(int x, int y);
    virtual int GetScore();
    // The screen hands a board its score only as it builds or restores it,
    // so the score also stands for the board's last completed turn.
    virtual void SetScore(int value);
    virtual bool IsFinished();
    virtual void SnapshotTurn();
    virtual void SaveGame(OConfig* store);
    virtual void RestoreGame(OConfig* store);
    virtual void SetPictureSet(const PictureSet* list);
    virtual bool IsFinalLevel();
    virtual bool IsCollectionComplete();
    virtual void BeginWin();
    virtual void AnimateWin();
    virtual void BeginNoMoves();
    virtual void AnimateNoMoves();
    virtual bool FindMove();
    virtual void TryMove(int cellA, int cellB);
    virtual void AnimateMove();
    virtual void TryReverseMove();
    virtual void AnimateReverseMove();
    virtual void FillBoard();
    virtual void AnimateAppear();
    virtual bool FindMatches();
    virtual void AnimateRemoval();
    virtual void BeginRise();
    virtual void AnimateRiseAndRefill();
    virtual void CellToPixel(int cell, int& x, int& y);
    virtual int PixelToCell(int x, int y);
    virtual void CountMoves();
    virtual void SpreadJoker(int cell);
    virtual void CollectRuns(int* colours, int column, int row);
    virtual void RecordRun(const std::vector<int>& run);

    // Every piece in the cells unmarked, at rest on frame 0 of state 0, no path.
    void ResetBallVisuals();
    // Every piece in the cells unmarked, back at the resting depths.
    void ClearMarks();
    // Deletes the first flying piece that has finished its path, if any.
    void ReapFlownBall();
    int CountEmptyInColumn(int column);
    // Collect pieces (colour C) in the cells.
    int CountSpecialPieces();
    void UpdateCollectionCounter();
    // Every joker on the board takes the colour until RestoreJokers.
    void RecolourJokers(int colour);
    void RestoreJokers();
    bool IsTouched(int cell);
    // The two pieces whose centres are nearest the point; false off the board.
    bool PickNearestPair(int& cellA, int& cellB, int x, int y);

    // Level geometry after the level walk.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int gridWidth = 0;
    int gridHeight = 0;

    // Level rules after the level walk.
    int lineLen = 0;
    int colors = 0; // C: 0 is the joker, C the collect piece
    int collectionSize = 0;
    int prompts = 0;
    double bonusRisk = 0; // joker chance of a refill piece, against rand() % 10000
    int startScore = 0;
    int deltaScore = 0;
    int levelPos = 0;

    OEngine* owner;                  // receives every sprite and control the board shows
    std::vector<OClip*>* extraClips; // the screen's: hint button, shadow, counter digit
    PictureSet pictures;             // the board's own list; the templates are the screen's

    // Row-major, row 0 at the top; null for an empty cell. A piece is in
    // exactly one of cells, risingBalls and flyingBalls.
    std::vector<std::unique_ptr<CGenericBall>> cells;
    std::vector<std::unique_ptr<CGenericBall>> risingBalls; // on their way to CGenericBall::cell
    std::vector<std::unique_ptr<CGenericBall>> flyingBalls; // matched, leaving the board

    BoardState state = BoardState::Appearing;
    int moveCellA = 0;
    int moveCellB = 0;
    int hintCell = 0;
    int hintNeighbour = 0;
    std::vector<int> touchedCells;     // cells whose runs the next match test examines
    std::vector<int> recolouredJokers; // jokers lent a colour during a test
    bool scoringOn = false;            // only from the player's own move to the end of its turn
    int cascade = 0;
    int moveSteps = 25;
    int score = 0;
    int cycleCount = 0;
    bool levelWon = false;
    std::vector<int> lastTurnColours;
    // The score as it stood with lastTurnColours: what a saved game of the
    // board keeps, so that a move cut short by a save never scores twice.
    int lastTurnScore = 0;
    std::vector<std::string> moveKeys;

    std::unique_ptr<OClipButton> hintButton;
    std::unique_ptr<OClip> collectionIcon;
    std::unique_ptr<OClip> collectionIconShadow;
    std::unique_ptr<AClipNum> collectionCounter; // collect pieces still missing
    std::unique_ptr<AClipNum> movesCounter;      // moves available

    // The sides of a cell. The square grid has the first four; the hexagonal
    // grid also the cells of the other row in the two adjacent columns.
    enum class Side { Left, Right, Up, Down, LeftOther, RightOther };
    // Every side, in the order the joker spread and the move count take them.
    static constexpr Side kSides[] = {Side::Left, Side::Right,     Side::Up,
                                      Side::Down, Side::LeftOther, Side::RightOther};

protected:
    // Frame delays of new pieces are rand() % this many milliseconds.
    static constexpr int kDelayModulus = 50;

    int CellCount() const;
    bool HoldsPiece(int cell) const;
    // rand() % (C - 1) + 1: never a joker, never the collect piece.
    int OrdinaryColour();
    int RandomDelay(int modulus);
    // A new piece of the colour from the board's pictures, on no screen yet.
    std::unique_ptr<CGenericBall> NewPiece(int colour);
    // A new piece at rest on the cell: placed, at the resting depths, with a
    // random frame delay of rand() % delayModulus ms, on no screen yet.
    std::unique_ptr<CGenericBall> NewRestingPiece(int cell, int colour, int delayModulus);
    // Puts a new resting piece of the colour into the cell in place of the
    // one there; onScreen moves the sprites on the owner as well.
    void ReplacePiece(int cell, int colour, int delayModulus, bool onScreen);
    // While scoring is on: (length - lineLen + cascade) x deltaScore +
    // startScore for a run or group of that length, saturating.
    void AddScore(int length);
    // A run of at least lineLen pieces is marked for removal and scored.
    void MarkRun(const std::vector<int>& run);
    // Marks the runs of the colour through the cell in every direction the
    // grid has: a row and a column on the square grid.
    virtual void MarkRunsThrough(int cell, int colour);

    // The cell beside this one on the side, or -1 where the board has none.
    // The joker spread, the move search, the move count and the turning
    // boards' groups all go through it, each in its own order of sides.
    virtual int Neighbour(int cell, Side side) const;
    // The move search of FindMove: from the last cell down, each cell's
    // neighbours in the order left, right, down, up, then the other row's
    // left and right, so the first pair that makes a match is the hint. The
    // pair being tried is kept in the two fields given.
    bool SearchMove(int& foundCell, int& foundNeighbour);
    // The part of CollectRuns every grid shares: true when the cell holds no
    // piece, or holds a joker, whose non-joker neighbours then collect their
    // own runs (jokers do not hand on); false for a piece of a colour.
    bool CollectAroundJoker(int* colours, int column, int row);
    // The match test with only this cell touched, from Idle, scoring off.
    bool StandsInMatch(int cell);
    // The re-roll of the initial fill, shared with the derived boards' own:
    // a piece that stands in a match gets a new ordinary colour and the scan
    // starts again from cell 0, until a scan finds nothing. Should the random
    // re-rolls run long (few colours on a big board), a bounded search takes
    // over, so the fill always ends. Matches are found by the board's own
    // FindMatches, so the derived geometries get their own rules.
    void RerollReadyMatches(int delayModulus, bool onScreen);
    // Colours the cells one by one in index order, backtracking, so that no
    // cell stands in a match with the cells before it. When the search runs
    // out of steps the board stays as it was.
    void SearchFillWithoutMatches(int delayModulus, bool onScreen);
    std::vector<int> ShuffledOrdinaryColours();
    // Both sprites of every piece in the cells onto the screen, spinning
    // from frame 4 until they come round to frame 0.
    void ShowPiecesAppearing();

private:
    OClip* PictureTemplate(int colour) const;
    OClip* ExtraTemplate(std::size_t index) const;
    void ApplyLevel(OConfig& gameConfig, const std::string& prefix, int level);
    long long CentreDistance(int cell, int x, int y);
    void TakeOff(int cell);
    bool RiseInColumn(int column);
    void RefillColumn(int column);
    bool SettleArrivals();
    void EndCycle();
    void LaunchWinner(int cell);
    // The saved colours when they fit this board exactly, else nothing.
    std::vector<int> ReadSavedColours(OConfig& store);

    bool levelInWalk = true; // built for a level of the walk, not a clamped one
};

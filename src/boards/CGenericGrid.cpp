/*
 * Sets up a square board for one level and fills it with pieces, avoiding matches that stand
 * ready. The level is read first, because its colours, picture order and geometry shape the steps
 * after it; the hint button and icons then go on the owner's screen and the cells are filled. The
 * fill draws random colours, re-rolls pieces that stand in a match and, if that runs long, turns
 * to a backtracking search. The board owns its sprites while the screen gets raw pointers, so they
 * leave the screen before they are deleted.
 */
#include "boards/CGenericGrid.h"

#include "boards/LevelParams.h"
#include "framework/controls/AClipNum.h"
#include "framework/controls/OClipButton.h"
#include "framework/screen/OClip.h"
#include "framework/screen/OEngine.h"
#include "platform/Clock.h"
#include "platform/Random.h"

#include <algorithm>

namespace {

// Where the board shows its hint button, collect-piece icon and counters.
constexpr int kHintButtonX = 690;
constexpr int kHintButtonY = 520;
constexpr int kIconX = 731;
constexpr int kIconY = 311;
// Smaller depths are drawn in front, so the icon and its shadow cover pieces resting at depths 0
// and 1.
constexpr double kIconDepth = -10000;
constexpr double kCounterDepth = -500;
constexpr int kCounterGap = 5;
constexpr int kCollectionCounterX = 676;
constexpr int kCollectionCounterY = 329;
constexpr int kMovesCounterX = 690;
constexpr int kMovesCounterY = 398;

// Entries of the screen's list of extra sprites.
constexpr std::size_t kHintButtonTemplate = 0;
constexpr std::size_t kShadowTemplate = 1;
constexpr std::size_t kDigitTemplate = 2;

// New pieces of the fill spin until their animation comes round to frame 0.
constexpr int kAppearFrame = 4;

// Random re-rolls the fill may spend per cell before it searches for a
// board without matches, and the steps that search may take per cell.
constexpr int kRandomRerollsPerCell = 16;
constexpr int kSearchStepsPerCell = 256;

// A colour no piece has: it matches nothing, not even a joker's borrowed one.
constexpr int kUncoloured = -1;

} // namespace

CGenericGrid::CGenericGrid(OEngine* ownerScreen, const PictureSet* pictureSet,
                           std::vector<OClip*>* extras, OConfig* gameConfig,
                           const std::string& prefix, int level)
    : owner(ownerScreen), extraClips(extras), pictures(*pictureSet) {
    // Seeds the generator before FillBoard, whose colours and frame delays both come from
    // platform::rand.
    platform::srand(platform::clock().milliseconds());
    ApplyLevel(*gameConfig, prefix, level);

    hintButton = std::make_unique<OClipButton>();
    hintButton->CopyFrom(ExtraTemplate(kHintButtonTemplate), 0);
    hintButton->x = kHintButtonX;
    hintButton->y = kHintButtonY;
    ownerScreen->AddControl(hintButton.get());

    // Must follow ApplyLevel: entry C of the rotated picture list is the collect piece's picture
    // on this level.
    collectionIcon = std::make_unique<OClip>(PictureTemplate(colors), 0);
    collectionIcon->x = kIconX;
    collectionIcon->y = kIconY;
    collectionIcon->depth = kIconDepth;
    ownerScreen->AddClip(collectionIcon.get());
    collectionIconShadow = std::make_unique<OClip>(ExtraTemplate(kShadowTemplate), 0);
    collectionIconShadow->x = kIconX;
    collectionIconShadow->y = kIconY;
    collectionIconShadow->depth = kIconDepth + 1;
    ownerScreen->AddClip(collectionIconShadow.get());

    FillBoard();

    collectionCounter = std::make_unique<AClipNum>(ownerScreen, ExtraTemplate(kDigitTemplate), 0, 2,
                                                   kCollectionCounterX, kCollectionCounterY,
                                                   kCounterGap, kCounterDepth);
    UpdateCollectionCounter();
    movesCounter =
        std::make_unique<AClipNum>(ownerScreen, ExtraTemplate(kDigitTemplate), 0, 3, kMovesCounterX,
                                   kMovesCounterY, kCounterGap, kCounterDepth);
    SnapshotTurn();
}

// The owner must outlive the board. Icons are taken off one by one, while pieces from all three
// lists are expired first and leave in a single sweep; only then are the lists cleared, so the
// screen is not left with pointers to deleted sprites. The hint button is deleted with the
// members, after the body has removed it from the controls.
CGenericGrid::~CGenericGrid() {
    owner->RemoveClip(collectionIcon.get(), false);
    owner->RemoveClip(collectionIconShadow.get(), false);
    collectionIcon.reset();
    collectionIconShadow.reset();
    collectionCounter.reset();
    movesCounter.reset();
    pictures.clear();
    for (auto* list : {&cells, &flyingBalls, &risingBalls}) {
        for (auto& ball : *list) {
            if (ball)
                ball->ExpireSprites();
        }
    }
    owner->RemoveDeadClips(false);
    cells.clear();
    flyingBalls.clear();
    risingBalls.clear();
    owner->RemoveControl(hintButton.get(), false);
}

void CGenericGrid::ApplyLevel(OConfig& gameConfig, const std::string& prefix, int level) {
    const LevelParams params = LevelParams::Read(gameConfig, prefix);
    levelInWalk = params.IsLevelInWalk(level);
    const LevelSetup setup = WalkToLevel(params, level);

    startScore = setup.startScore;
    deltaScore = setup.deltaScore;
    scoringOn = false;
    cascade = 0;
    levelPos = setup.levelPos;
    collectionSize = setup.collectionSize;
    colors = setup.colors;
    // Each step moves the picture of colour 1 behind the others, the collect
    // piece's included; the joker's picture never moves.
    if (colors >= 1 && static_cast<std::size_t>(colors) < pictures.size()) {
        // With C = 3 and pictures J, a, b, c, one step gives J, b, c, a and two give J, c, a, b,
        // so the collect piece shows a, then b. The size check above keeps the end of the rotated
        // range, C + 1, inside the list.
        for (int i = 0; i < levelPos; ++i)
            std::rotate(pictures.begin() + 1, pictures.begin() + 2, pictures.begin() + colors + 1);
    }
    bonusRisk = setup.bonusRisk;
    width = setup.width;
    height = setup.height;
    left = setup.left;
    top = setup.top;
    gridWidth = setup.gridWidth;
    gridHeight = setup.gridHeight;
    lineLen = setup.lineLen;
    prompts = setup.prompts;
}

OClip* CGenericGrid::PictureTemplate(int colour) const {
    if (colour < 0 || static_cast<std::size_t>(colour) >= pictures.size())
        return nullptr;
    return pictures[colour];
}

OClip* CGenericGrid::ExtraTemplate(std::size_t index) const {
    if (!extraClips || index >= extraClips->size())
        return nullptr;
    return (*extraClips)[index];
}

int CGenericGrid::CellCount() const {
    return width > 0 && height > 0 ? width * height : 0;
}

// Accepts any index, so the -1 that stands for no cell simply gives false.
bool CGenericGrid::HoldsPiece(int cell) const {
    return cell >= 0 && static_cast<std::size_t>(cell) < cells.size() && cells[cell];
}

// With C = 5 the result is 1 to 4. The test for C > 1 keeps the modulus from being zero.
int CGenericGrid::OrdinaryColour() {
    return colors > 1 ? platform::rand() % (colors - 1) + 1 : 1;
}

int CGenericGrid::RandomDelay(int modulus) {
    return platform::rand() % modulus;
}

std::unique_ptr<CGenericBall> CGenericGrid::NewPiece(int colour) {
    return std::make_unique<CGenericBall>(PictureTemplate(colour), ExtraTemplate(kShadowTemplate),
                                          colour);
}

std::unique_ptr<CGenericBall> CGenericGrid::NewRestingPiece(int cell, int colour,
                                                            int delayModulus) {
    auto ball = NewPiece(colour);
    int x = 0;
    int y = 0;
    CellToPixel(cell, x, y);
    ball->PlaceAt(x, y);
    ball->SetDepth(0);
    ball->SetDelay(RandomDelay(delayModulus));
    return ball;
}

void CGenericGrid::ReplacePiece(int cell, int colour, int delayModulus, bool onScreen) {
    // The old sprites must leave the screen before the assignment below deletes them.
    if (onScreen && cells[cell]) {
        owner->RemoveClip(cells[cell]->picture.get(), false);
        owner->RemoveClip(cells[cell]->shadow.get(), false);
    }
    cells[cell] = NewRestingPiece(cell, colour, delayModulus);
    if (onScreen) {
        owner->AddClip(cells[cell]->picture.get());
        owner->AddClip(cells[cell]->shadow.get());
    }
}

// Overwrites touchedCells and leaves the state at Idle, so a caller in another state has to set it
// again afterwards. Marks made by the test also stay until they are cleared.
bool CGenericGrid::StandsInMatch(int cell) {
    touchedCells.assign(1, cell);
    state = BoardState::Idle;
    return FindMatches();
}

void CGenericGrid::RerollReadyMatches(int delayModulus, bool onScreen) {
    const int count = static_cast<int>(cells.size());
    long long randomRerollsLeft = static_cast<long long>(kRandomRerollsPerCell) * count;
    for (int cell = 0; cell < count;) {
        if (!StandsInMatch(cell)) {
            ++cell;
            continue;
        }
        // An 8 x 8 board gets 16 x 64 = 1024 re-rolls; the next match found after those starts the
        // search.
        if (randomRerollsLeft-- == 0) {
            SearchFillWithoutMatches(delayModulus, onScreen);
            return;
        }
        const int colour = OrdinaryColour();
        ReplacePiece(cell, colour, delayModulus, onScreen);
        // The new colour may complete a match with cells already passed, so the scan cannot simply
        // go on from here.
        cell = 0;
    }
}

// Tries each cell's colours in random order and moves on when one makes no match. When a cell has
// no colour left it is uncoloured and the cell before it goes on with its next choice. Only colour
// numbers change during the search; pieces are replaced at the end.
void CGenericGrid::SearchFillWithoutMatches(int delayModulus, bool onScreen) {
    const int count = static_cast<int>(cells.size());
    std::vector<int> original;
    for (auto& ball : cells)
        original.push_back(ball->colour);
    // Cells not yet coloured hold a colour that matches nothing, so the match
    // test through a cell looks only at the cells coloured before it.
    for (auto& ball : cells)
        ball->colour = kUncoloured;

    std::vector<std::vector<int>> choices(count);
    std::vector<std::size_t> tried(count, 0);
    long long stepsLeft = static_cast<long long>(kSearchStepsPerCell) * count;
    int cell = 0;
    // Each pass costs one step, going back included: 256 x 64 = 16384 on an 8 x 8 board. Reaching
    // -1 means that every choice of the first cell has failed, which happens at once when C is 1
    // or less, as there are no ordinary colours.
    while (cell >= 0 && cell < count && stepsLeft-- > 0) {
        // A count of 0 means the cell is entered afresh and gets a new order; a cell returned to
        // keeps its order and resumes at the next untried colour.
        if (tried[cell] == 0)
            choices[cell] = ShuffledOrdinaryColours();
        if (tried[cell] == choices[cell].size()) {
            cells[cell]->colour = kUncoloured;
            tried[cell] = 0;
            --cell;
            continue;
        }
        cells[cell]->colour = choices[cell][tried[cell]++];
        if (!StandsInMatch(cell))
            ++cell;
    }

    const bool found = cell == count;
    for (int i = 0; i < count; ++i) {
        const int colour = found ? cells[i]->colour : original[i];
        // The piece still has the picture of its original colour, so it gets that number back, and
        // a cell with a different result receives a whole new piece.
        cells[i]->colour = original[i];
        if (colour != original[i])
            ReplacePiece(i, colour, delayModulus, onScreen);
    }
}

std::vector<int> CGenericGrid::ShuffledOrdinaryColours() {
    std::vector<int> colours;
    for (int colour = 1; colour < colors; ++colour)
        colours.push_back(colour);
    // Fisher-Yates shuffle: with three colours, slot 2 swaps with one of slots 0 to 2, then slot 1
    // with slot 0 or 1.
    for (std::size_t i = colours.size(); i > 1; --i)
        std::swap(colours[i - 1], colours[platform::rand() % i]);
    return colours;
}

// Deletes the pieces in the cells without touching the screen, so earlier ones must already be off
// it.
void CGenericGrid::FillBoard() {
    cells.clear();
    const int count = CellCount();
    for (int cell = 0; cell < count; ++cell) {
        const int colour = OrdinaryColour();
        cells.push_back(NewRestingPiece(cell, colour, kDelayModulus));
    }
    // Runs before the sprites are shown, hence no screen updates. The reset that follows clears
    // marks left by the match tests, and has to precede ShowPiecesAppearing because it stops the
    // pieces on frame 0.
    RerollReadyMatches(kDelayModulus, false);
    ResetBallVisuals();
    ShowPiecesAppearing();
    // Set last, since the match tests leave the state at Idle.
    state = BoardState::Appearing;
}

void CGenericGrid::ShowPiecesAppearing() {
    for (auto& ball : cells) {
        if (!ball)
            continue;
        owner->AddClip(ball->picture.get());
        owner->AddClip(ball->shadow.get());
        ball->picture->SetFrame(kAppearFrame, -1);
        ball->shadow->SetFrame(kAppearFrame, -1);
        ball->Unstop();
    }
}

void CGenericGrid::CellToPixel(int cell, int& x, int& y) {
    if (width <= 0) {
        x = left;
        y = top;
        return;
    }
    // With width 8, cell 10 is column 2, row 1. The check above keeps a zero width out of the
    // division.
    x = cell % width * gridWidth + left;
    y = cell / width * gridHeight + top;
}

int CGenericGrid::PixelToCell(int x, int y) {
    // The right and bottom edges are exclusive. Pixels just left of or above the board must be
    // rejected here, because integer division would round them into column or row 0. A zero cell
    // size also ends here, before it could divide.
    if (x < left || y < top || x >= left + width * gridWidth || y >= top + height * gridHeight)
        return -1;
    return (y - top) / gridHeight * width + (x - left) / gridWidth;
}

void CGenericGrid::SnapshotTurn() {
    lastTurnColours.clear();
    // An empty cell still gets an entry, 0, so that an index in the list remains the cell's index.
    for (auto& ball : cells)
        lastTurnColours.push_back(ball ? ball->colour : 0);
    lastTurnScore = score;
}

void CGenericGrid::ResetBallVisuals() {
    for (auto& ball : cells) {
        if (!ball)
            continue;
        ball->marked = false;
        ball->SetDepth(0);
        for (OClip* sprite : {ball->picture.get(), ball->shadow.get()}) {
            sprite->vx = sprite->vy = sprite->vz = 0;
            sprite->stopped = true;
            sprite->SetFrame(0, 0);
            sprite->path.clear();
            // Replaces a stop set by StopAtFrameZero, so a piece set going again does not halt on
            // frame 0.
            sprite->SetFrameAction(FrameAction::Advance, 0, 0, 0, -1);
        }
    }
}

// Right clicks and the reverse move do nothing on this board; the empty bodies are there for
// derived boards to override.
void CGenericGrid::OnRButtonDown(int, int) {}

void CGenericGrid::TryReverseMove() {}

void CGenericGrid::AnimateReverseMove() {}

int CGenericGrid::GetScore() {
    return score;
}

void CGenericGrid::SetScore(int value) {
    score = value;
    lastTurnScore = value;
}

bool CGenericGrid::IsFinished() {
    return state == BoardState::Finished;
}

// With 6 colours this is true at levelPos 5, and only on a board 8 cells wide.
bool CGenericGrid::IsFinalLevel() {
    return levelPos + 1 == colors && width == 8;
}

/*
 * Runs the board inside the game screen, from loading its data to the end of a game. The
 * constructor loads the configuration and pictures; NewGame and StartDemo then replace the board
 * with a fresh one at level 1. Tick drives the board, copies its score to the screen and calls
 * EndLevel when it has finished, which leads to the next level, another demo or the game over.
 * Boards receive the addresses of this object's picture lists and configuration, so a board must
 * be gone before those are.
 */
#include "game/BattleField.h"

#include "boards/CGenericGrid.h"
#include "boards/LevelParams.h"
#include "framework/screen/OClip.h"
#include "framework/window/ErrorBox.h"
#include "game/BoardFactory.h"
#include "game/GameFiles.h"
#include "game/PiecePictures.h"
#include "game/PlayerOptions.h"
#include "game/ReinstallExit.h"
#include "platform/Shell.h"
#include "store/EncryptedTextFile.h"

#include <cstdio>

namespace {

// A skin number n uses ballClips[n + 1], so skin 0 is clip 1 and the last skin is clip 39.
static_assert(BattleField::kBallClipCount == kOrdinaryPictureCount + 1,
              "every skin names one of the ordinary piece pictures after the joker");

constexpr char kExtraClipPath[] = "clp/set02/%03d.clp";
constexpr int kFirstExtraClip = 1;

constexpr char kConfigError[] = "Error loading confiruration.\n Please reinstall.";

// Every kind at every difficulty must be playable on every level it reaches.
bool IsPlayableConfiguration(OConfig& config) {
    for (int kind = 0; kind < kBoardKindCount; ++kind) {
        for (int difficulty = 0; difficulty < kDifficultyCount; ++difficulty) {
            if (!IsKindPlayable(config, LevelPrefix(kind, difficulty)))
                return false;
        }
    }
    return true;
}

// A missing or damaged archive leaves its sprite empty: pieces that use it
// are not drawn, and the game runs on.
std::unique_ptr<OClip> LoadClip(const char* pathFormat, int number) {
    char path[32];
    std::snprintf(path, sizeof path, pathFormat, number);
    auto clip = std::make_unique<OClip>();
    clip->Load(path);
    return clip;
}

} // namespace

BattleField::BattleField(OWindow* hostWindow, int left, int top, int w, int h)
    : AGameWnd(hostWindow, left, top, w, h) {
    LoadGameConfig();
    LoadPieceClips();
    levelNumber = 1;
    score = 0;
}

// The explicit delete matters because extraClipOwners is declared after board: left to member
// destruction, the extra pictures would be freed before the board.
BattleField::~BattleField() {
    // The board takes its sprites off the screen while the pictures it
    // copied from still exist.
    DeleteBoard();
}

void BattleField::LoadGameConfig() {
    std::string text;
    const bool read =
        LoadEncryptedFile(g_gameFiles.configFile.c_str(), text, g_gameFiles.configKey.c_str(),
                          static_cast<int>(g_gameFiles.configKey.size()));
    if (read)
        gameConfig.LoadFromText(text.c_str());
    // The checks short-circuit: a file that could not be read is neither parsed nor tested for
    // playability, and both failures end in the same message and exit.
    if (!read || !IsPlayableConfiguration(gameConfig)) {
        ErrorBox(kConfigError);
        platform::shell().exit(kReinstallExitCode);
    }
}

void BattleField::LoadPieceClips() {
    for (int k = 0; k < kBallClipCount; ++k)
        ballClips.push_back(LoadClip(kPiecePicturePath, k));
    for (int k = kFirstExtraClip; k < kFirstExtraClip + kExtraClipCount; ++k) {
        extraClipOwners.push_back(LoadClip(kExtraClipPath, k));
        // The borrowed pointer stays valid when extraClipOwners grows, since the vector moves the
        // owning pointers and not the clips. Clip 001 ends up at index 0.
        extraClips.push_back(extraClipOwners.back().get());
    }
}

void BattleField::BuildPictureSet() {
    // Refilled in place, so the address that boards were given stays the same. Entry 0 is the
    // joker; a first skin of 4 puts ballClips[5] at entry 1.
    pictureSet.clear();
    pictureSet.push_back(ballClips[0].get());
    for (int skin : ShownSkins())
        pictureSet.push_back(ballClips[skin + 1].get());
    if (board)
        board->SetPictureSet(&pictureSet);
}

void BattleField::ApplySkins() {
    BuildPictureSet();
}

void BattleField::BuildLevelPrefix() {
    levelPrefix = LevelPrefix(gameKind, level);
}

void BattleField::BuildBoard(bool demo, int boardLevel) {
    board = MakeBoard({gameKind, demo}, {this, &pictureSet, &extraClips, &gameConfig}, levelPrefix,
                      boardLevel);
}

void BattleField::DeleteBoard() {
    board.reset();
}

void BattleField::NewGame() {
    // The pause is ended first, while its game can still be restored; the board that brings back
    // is then replaced below.
    if (paused)
        Resume(true);
    BuildPictureSet();
    DeleteBoard();
    BuildLevelPrefix();
    levelNumber = 1;
    BuildBoard(false, levelNumber);
    AGameWnd::NewGame();
    SortClipsByDepth();
}

// Leaves score and the picture set as they are: the pictures must have been built earlier, and a
// caller that wants the demo's score shown at once sets it itself.
void BattleField::StartDemo() {
    DeleteBoard();
    BuildLevelPrefix();
    levelNumber = 1;
    BuildBoard(true, levelNumber);
    SortClipsByDepth();
}

void BattleField::Tick(int elapsedMs) {
    SortClipsByDepth();
    AGameWnd::Tick(elapsedMs);
    if (!board)
        return;
    board->Tick(elapsedMs);
    if (board->GetScore() != score)
        score = board->GetScore();
    // Kept last because EndLevel may delete the board that the lines above use.
    if (board->IsFinished())
        EndLevel();
}

void BattleField::EndLevel() {
    // This also applies to a demo during a pause: a won level that is not the last moves on, and
    // the demo starts over just after a loss or the last level.
    if (!board->IsFinalLevel() && board->levelWon) {
        AdvanceLevel();
        return;
    }
    // The finished board stays in place until the next game.
    if (paused)
        StartDemo();
    else
        GameOver();
}

bool BattleField::FinishEnding() {
    if (!board || paused || gameOver)
        return false;
    if (board->state != BoardState::Won && board->state != BoardState::NoMoves)
        return false;
    // The turn that led into the ending is complete: every point of it counts.
    score = board->GetScore();
    EndLevel();
    // A won level that is not the last has moved on by now without a game over, so the answer is
    // false and Pause goes on to put away the new level.
    return gameOver;
}

void BattleField::AdvanceLevel() {
    // Score and class are read before the board is deleted. Taking the class from the board keeps
    // a demo a demo: one at level 3 with 1200 points continues as a demo at level 4 with 1200.
    const int carried = board->GetScore();
    const std::optional<BoardClass> boardClass = ClassOf(*board);
    DeleteBoard();
    ++levelNumber;
    // A board of an unlisted class has no successor; board then stays null, which Tick and the
    // mouse handlers allow for.
    if (boardClass)
        board = MakeBoard(*boardClass, {this, &pictureSet, &extraClips, &gameConfig}, levelPrefix,
                          levelNumber);
    if (board)
        board->SetScore(carried);
}

OClipControl* BattleField::OnMouseMove(int pointX, int pointY) {
    if (board)
        board->OnMouseMove(pointX, pointY);
    return AGameWnd::OnMouseMove(pointX, pointY);
}

OClipControl* BattleField::OnLButtonDown(int pointX, int pointY) {
    if (board)
        board->OnLButtonDown(pointX, pointY);
    return AGameWnd::OnLButtonDown(pointX, pointY);
}

OClipControl* BattleField::OnLButtonUp(int pointX, int pointY) {
    // Unlike the other mouse handlers, the screen goes first here, because the board needs the
    // control it found.
    OClipControl* control = AGameWnd::OnLButtonUp(pointX, pointY);
    // Also without a control: the board looks for its own hint button.
    if (board)
        board->OnControl(control);
    return control;
}

int BattleField::OnRButtonDown(int pointX, int pointY) {
    if (board)
        board->OnRButtonDown(pointX, pointY);
    return 0;
}

int BattleField::OnKeyDown(int vk, int modifiers) {
    return AGameWnd::OnKeyDown(vk, modifiers);
}

// The pause: the running game put away as a saved game while a self-playing
// board of the same kind plays, and brought back by the resume.
#include "boards/CGenericGrid.h"
#include "game/BattleField.h"
#include "game/GameGlobals.h"
#include "game/SavedGame.h"

namespace {

// The level a pause found no game to put away.
constexpr int kNoStoredGame = -1;

} // namespace

void BattleField::Pause(bool) {
    if (paused)
        return;
    // A game that ends here has nothing left to put away: its game over
    // stands instead of the pause.
    if (FinishEnding())
        return;
    AGameWnd::Pause(true);
    pauseGame.Clear();
    if (board)
        SaveGameTo(&pauseGame);
    StartDemo();
    // The score shown follows the demo at once rather than at the next tick,
    // so a new game or kind chosen before that tick still meets score 0 and
    // resumes instead of asking to restart over the pause.
    score = board ? board->GetScore() : 0;
}

void BattleField::Resume(bool) {
    // pauseGame outlives its pause: a resume without one would bring back an
    // old game.
    if (!paused)
        return;
    if (pauseGame.GetInt(saved_game::kLevelKey, kNoStoredGame) == kNoStoredGame) {
        AGameWnd::Resume(true);
        g_newGameNeeded = true;
        return;
    }
    RestoreGameFrom(&pauseGame);
    AGameWnd::Resume(true);
    if (board) {
        board->SetScore(score);
        SortClipsByDepth();
    }
}

int BattleField::KeptScore() {
    if (paused || gameOver || !board)
        return AGameWnd::KeptScore();
    return board->lastTurnScore;
}

OConfig BattleField::KeptGame() {
    // A finished game is not one to continue: kept, it would end again at
    // the next start and ask for its name a second time.
    if (gameOver)
        return OConfig{};
    if (paused)
        return pauseGame;
    OConfig record;
    SaveGameTo(&record);
    return record;
}

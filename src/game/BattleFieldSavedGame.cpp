// The running game kept in the player-data file and across a pause.
#include "boards/CGenericGrid.h"
#include "game/BattleField.h"
#include "game/BoardFactory.h"
#include "game/GameGlobals.h"
#include "game/SavedGame.h"

void BattleField::SaveOptions() {
    playerDataFile.ReplaceWithSavedGame(KeptGame().SaveToText());
    storedGameScore = KeptScore();
    AGameWnd::SaveOptions();
}

void BattleField::LoadOptions(bool initial) {
    AGameWnd::LoadOptions(initial);
    BuildPictureSet();
    if (!autosave || !RestoreSavedGame())
        g_newGameNeeded = true;
}

bool BattleField::RestoreSavedGame() {
    const std::string text = playerDataFile.SavedGame();
    if (text.empty())
        return false;
    OConfig record;
    record.LoadFromString(text);
    // A record of another configuration, difficulty or kind is not a game to
    // continue: a new one starts instead.
    if (!IsRestorableSavedGame(record, gameConfig, LevelPrefix(gameKind, level)))
        return false;
    RestoreGameFrom(&record);
    if (board) {
        board->SetScore(score);
        SortClipsByDepth();
    }
    return true;
}

void BattleField::SaveGameTo(OConfig* store) {
    if (!board)
        return;
    board->SaveGame(store);
    store->SetInt(saved_game::kLevelKey, levelNumber);
}

void BattleField::RestoreGameFrom(OConfig* store) {
    DeleteBoard();
    BuildLevelPrefix();
    levelNumber = store->GetInt(saved_game::kLevelKey, 0);
    BuildBoard(false, levelNumber);
    if (board)
        board->RestoreGame(store);
}

#pragma once

#include "game/PlayerOptions.h"

#include <string>

class OConfig;
class TScoresTable;

// The player-data file: the player's options, the high-score table and the
// saved game, kept in the game screen's options store and written as the
// store's text, enciphered under the player-data key of g_gameFiles.
//
// Stored values are only trusted inside their range: outside it a value
// counts as missing, so its default applies.
class PlayerDataFile {
public:
    // Works on the game screen's store and path, which outlive it.
    PlayerDataFile(OConfig& optionsStore, const std::string& filePath);

    // A save killed before its rename leaves its temporary file, which would
    // stop every later save.
    void RemoveStaleTemp();

    // The file into the store, then the options and the table from it. False
    // when the file could not be read or holds no valid skins: the store is
    // then emptied, a file that exists is kept as "<path>.bad" so that the
    // defaults written next do not take the player's scores with it, the
    // table is emptied and the options take a new player's values, except
    // the score, the volumes and the new-game request, which keep what was
    // read (or what `options` held when nothing could be read).
    bool Load(PlayerOptions& options, TScoresTable& scores);

    // The options and the table into the store, then the store into the file,
    // atomically: the previous file stays whole when anything fails. A
    // failure is reported on the standard error stream. Whatever else the
    // store holds (the saved game) is written with them.
    bool Save(const PlayerOptions& options, TScoresTable& scores);

    // The saved game's text in the store; empty when there is none.
    std::string SavedGame();
    // Empties the store and puts the saved game's text in it, so the next
    // save writes nothing an earlier load left there.
    void ReplaceWithSavedGame(const std::string& record);

private:
    // Every key the store holds; false when it holds no valid skins.
    bool ReadOptions(PlayerOptions& options, TScoresTable& scores);
    void WriteOptions(const PlayerOptions& options, TScoresTable& scores);
    void SetAside();

    OConfig& store;
    const std::string& path;
};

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
    // when they could not be read whole: the store and the table are then
    // emptied and the options take a new player's values, except the score,
    // the volumes and the new-game request, which keep what was read (or
    // what `options` held when nothing could be read). No file is no
    // trouble. A damaged one (not the enciphered player file, or one without
    // valid skins) is set aside under an unused name so that the defaults
    // saved next do not take the player's scores with it; one that cannot
    // be set aside, or that cannot be opened or read at all (no permission,
    // too many open files, a folder or a pipe in its place), is left alone
    // for the rest of the run: not read again, never saved over. Each of
    // these is reported on the standard error stream with its reason.
    bool Load(PlayerOptions& options, TScoresTable& scores);

    // The options and the table into the store, then the store into the file,
    // atomically: the previous file stays whole when anything fails. A
    // failure is reported on the standard error stream. Whatever else the
    // store holds (the saved game) is written with them. Writes nothing, and
    // says nothing more, while the file is left alone.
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
    // The file whole into the store and the options; what went wrong dealt
    // with otherwise.
    bool ReadFile(PlayerOptions& options, TScoresTable& scores);
    void SetAside(const std::string& damage);
    void LeaveAlone(const std::string& reason);

    OConfig& store;
    const std::string& path;
    // The file could not be read nor set aside: this run neither reads it
    // again nor writes over it.
    bool leftAlone = false;
};

/*
 * Moves the player's options, the score table and the saved game between memory and one enciphered
 * text file, by way of a store of keys and values. Load deciphers the file into the store and
 * reads the options from there, or falls back to the defaults; Save fills the store and writes it
 * out. The two share the leftAlone flag: it is set when a file cannot be read, or is damaged and
 * cannot be moved aside, and while it is set neither of them touches the file.
 */
#include "game/PlayerDataFile.h"

#include "game/BoardFactory.h"
#include "game/GameFiles.h"
#include "sound/Volume.h"
#include "store/EncryptedTextFile.h"
#include "store/OConfig.h"
#include "store/SetAsideFile.h"
#include "store/TScoresTable.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace {

constexpr char kAutosaveKey[] = "Game.Options.Autosave";
constexpr char kSoundKey[] = "Game.Options.Sound";
constexpr char kSoundVolumeKey[] = "Game.Options.SoundVolume";
constexpr char kMusicKey[] = "Game.Options.Music";
constexpr char kMusicVolumeKey[] = "Game.Options.MusicVolume";
constexpr char kPausedKey[] = "Game.Options.Paused";
constexpr char kLevelKey[] = "Game.Options.Level";
constexpr char kGameSpeedKey[] = "Game.Options.GameSpeed";
constexpr char kScoreKey[] = "Game.Options.Score";
constexpr char kGameKindKey[] = "Game.Options.GameKind";
constexpr char kPlayerNameKey[] = "Game.Options.PlayerName";
constexpr char kNewGameNeededKey[] = "Game.Options.NewGameNeeded";
constexpr char kWindowModeKey[] = "Game.Options.WindowMode";
constexpr char kSkinsKey[] = "Game.Options.Skins";
constexpr char kScoresTableKey[] = "Game.Scores.Table";
constexpr char kSavedGameKey[] = "savedgame";

constexpr char kSeparator = ' ';

// Looked up at each use, so a key changed in g_gameFiles counts from the next read or save on.
const std::string& Key() {
    return g_gameFiles.playerDataKey;
}

int KeyLength() {
    return static_cast<int>(Key().size());
}

bool ReadFlag(OConfig& store, const char* key, bool def) {
    return store.GetInt(key, def ? 1 : 0) != 0;
}

// The value of the key when it lies in low … high; empty when it is missing
// or outside.
std::optional<int> ReadIntInRange(OConfig& store, const char* key, int low, int high) {
    // A missing key yields low, which would pass the range test, so store.failed is needed to tell
    // it from a low that was really stored.
    const int value = store.GetInt(key, low);
    if (store.failed || value < low || value > high)
        return std::nullopt;
    return value;
}

// The key's skins when they are a skin set; empty when the key is missing or
// holds anything else.
std::optional<std::array<int, 9>> ReadSkins(OConfig& store, const char* key) {
    int count = 0;
    // The unique_ptr frees the array on each of the ways out below.
    const std::unique_ptr<int[]> stored(store.GetIntArray(key, &count, kSeparator));
    std::array<int, 9> skins{};
    // The count is tested before the copy because the target has exactly nine places; a longer
    // list would run past its end.
    if (!stored || count != static_cast<int>(skins.size()))
        return std::nullopt;
    std::copy(stored.get(), stored.get() + count, skins.begin());
    if (!IsSkinSet(skins))
        return std::nullopt;
    return skins;
}

// A new player's options, with what the fallback keeps.
PlayerOptions DefaultsKeeping(const PlayerOptions& read) {
    // Whatever is not copied here, such as the skins, the level and the player's name, goes back
    // to its default even if it was read from the file.
    PlayerOptions defaults;
    defaults.score = read.score;
    defaults.soundVolume = read.soundVolume;
    defaults.musicVolume = read.musicVolume;
    defaults.newGameNeeded = read.newGameNeeded;
    return defaults;
}

} // namespace

PlayerDataFile::PlayerDataFile(OConfig& optionsStore, const std::string& filePath)
    : store(optionsStore), path(filePath) {}

void PlayerDataFile::RemoveStaleTemp() {
    RemoveStaleSaveTemp(path.c_str());
}

bool PlayerDataFile::Load(PlayerOptions& options, TScoresTable& scores) {
    // DefaultsKeeping carries the volumes over, so they are emptied first; otherwise a file that
    // could not be read would leave the caller's old volumes looking like stored ones. The score
    // and the new-game flag are not reset, so after such a read they stay as the caller had them.
    options.soundVolume.reset();
    options.musicVolume.reset();
    const bool complete = !leftAlone && ReadFile(options, scores);
    if (!complete) {
        // ReadFile may have filled the store and the table before it found the skins invalid.
        // Emptying both keeps any part of a rejected file, its saved game included, from reaching
        // the game or the next save.
        store.Clear();
        scores.Clear();
        options = DefaultsKeeping(options);
    }
    return complete;
}

bool PlayerDataFile::ReadFile(PlayerOptions& options, TScoresTable& scores) {
    std::string text;
    EncryptedFileRead read = ReadEncryptedFile(path.c_str(), text, Key().c_str(), KeyLength());
    if (read.state == EncryptedFileState::Loaded) {
        store.LoadFromText(text.c_str());
        if (ReadOptions(options, scores))
            return true;
        // A file can decipher and still hold no valid skin set; it is then handled exactly like a
        // damaged one.
        read = {EncryptedFileState::Damaged, "it holds no valid skins"};
    }
    // A state other than these two is passed over without a message, and the file may be written
    // by the next Save.
    if (read.state == EncryptedFileState::Damaged)
        SetAside(read.reason);
    else if (read.state == EncryptedFileState::Unreadable)
        LeaveAlone(read.reason);
    return false;
}

// A stored volume outside 0 … 65535 (the -1 written when a mixer line was
// unavailable among them) counts as missing.
bool PlayerDataFile::ReadOptions(PlayerOptions& options, TScoresTable& scores) {
    options.autosave = ReadFlag(store, kAutosaveKey, false);
    options.sound = ReadFlag(store, kSoundKey, false);
    options.soundVolume = ReadIntInRange(store, kSoundVolumeKey, kMinVolume, kMaxVolume);
    options.music = ReadFlag(store, kMusicKey, true);
    options.musicVolume = ReadIntInRange(store, kMusicVolumeKey, kMinVolume, kMaxVolume);
    options.paused = ReadFlag(store, kPausedKey, false);
    // A level outside 0 to 2 becomes Novice, and a kind outside 0 to 3 becomes Generic below. The
    // volumes have no such substitute and stay empty, so that the caller can see they are missing.
    options.level =
        ReadIntInRange(store, kLevelKey, 0, kDifficultyCount - 1).value_or(Difficulty::Novice);
    options.gameSpeed = store.GetInt(kGameSpeedKey, PlayerOptions::kDefaultGameSpeed);
    options.score = store.GetInt(kScoreKey, PlayerOptions::kUnsavedScore);
    options.gameKind =
        ReadIntInRange(store, kGameKindKey, 0, kBoardKindCount - 1).value_or(BoardKind::Generic);
    options.newGameNeeded = ReadFlag(store, kNewGameNeededKey, false);
    options.windowMode = ReadFlag(store, kWindowModeKey, false);
    options.playerName = store.GetString(kPlayerNameKey, "");
    // Emptied first, so that no record from before the read stands beside the file's own.
    scores.Clear();
    scores.LoadFromText(store.GetString(kScoresTableKey, ""));
    // The skins alone decide the result, since a bad value elsewhere does not fail the read. When
    // they are not valid, options.skins is left unchanged.
    const auto stored = ReadSkins(store, kSkinsKey);
    if (stored)
        options.skins = *stored;
    return stored.has_value();
}

bool PlayerDataFile::Save(const PlayerOptions& options, TScoresTable& scores) {
    // Done even when the file is left alone, so the store holds the current options although
    // nothing is written.
    WriteOptions(options, scores);
    if (leftAlone)
        return false;
    if (SaveEncryptedFile(path.c_str(), store.SaveToText(), Key().c_str(), KeyLength()))
        return true;
    // Copied at once, because the stat call below may change errno before the message is printed.
    const int error = errno;
    struct stat status {};
    // This only chooses the wording of the message: whether a file still stands at the path.
    const bool previous = stat(path.c_str(), &status) == 0;
    std::fprintf(stderr, "Lumavale: could not save %s (%s); %s.\n", path.c_str(),
                 std::strerror(error),
                 previous ? "the previous file is kept" : "there is no earlier file");
    return false;
}

void PlayerDataFile::WriteOptions(const PlayerOptions& options, TScoresTable& scores) {
    store.SetInt(kAutosaveKey, options.autosave);
    store.SetInt(kSoundKey, options.sound);
    // An empty volume writes nothing, so a value the store already has under the key, such as a
    // -1, stays there and is saved again.
    if (options.soundVolume)
        store.SetInt(kSoundVolumeKey, *options.soundVolume);
    store.SetInt(kMusicKey, options.music);
    if (options.musicVolume)
        store.SetInt(kMusicVolumeKey, *options.musicVolume);
    store.SetInt(kPausedKey, options.paused);
    store.SetInt(kLevelKey, options.level);
    store.SetInt(kGameSpeedKey, options.gameSpeed);
    store.SetInt(kScoreKey, options.score);
    store.SetInt(kGameKindKey, options.gameKind);
    store.SetString(kPlayerNameKey, options.playerName);
    store.SetInt(kNewGameNeededKey, options.newGameNeeded);
    store.SetInt(kWindowModeKey, options.windowMode);
    store.SetIntArray(kSkinsKey, options.skins.data(), static_cast<int>(options.skins.size()),
                      kSeparator);

    std::string table;
    scores.SaveToText(table);
    store.SetString(kScoresTableKey, table);
}

std::string PlayerDataFile::SavedGame() {
    // An empty string means that the store holds no saved game.
    return store.GetString(kSavedGameKey, "");
}

void PlayerDataFile::ReplaceWithSavedGame(const std::string& record) {
    // Clear drops the options along with the old record. Only the store changes here: the next
    // Save writes the options back beside the new record and brings both to the file.
    store.Clear();
    store.SetString(kSavedGameKey, record);
}

void PlayerDataFile::SetAside(const std::string& damage) {
    std::string kept;
    std::string reason;
    // Once the damaged file has its new name, leftAlone stays unset, so the next Save may write a
    // new file at the old path.
    if (SetAsideFile(path, kept, reason)) {
        std::fprintf(stderr,
                     "Lumavale: %s is damaged (%s); it is kept as %s and the game starts from "
                     "the defaults.\n",
                     path.c_str(), damage.c_str(), kept.c_str());
        return;
    }
    // The damaged file still stands at the path; the flag makes Save return before it would
    // overwrite it.
    leftAlone = true;
    std::fprintf(stderr,
                 "Lumavale: %s is damaged (%s) and could not be kept under another name (%s); "
                 "the game runs on the defaults and saves nothing over it.\n",
                 path.c_str(), damage.c_str(), reason.c_str());
}

void PlayerDataFile::LeaveAlone(const std::string& reason) {
    // No renaming is tried here: the content was never read, so it is not known to be damaged and
    // stays where it is.
    leftAlone = true;
    std::fprintf(stderr,
                 "Lumavale: %s could not be read (%s); the game runs on the defaults and saves "
                 "nothing over it.\n",
                 path.c_str(), reason.c_str());
}

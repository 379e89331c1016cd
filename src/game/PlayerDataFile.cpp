#include "game/PlayerDataFile.h"

#include "game/BoardFactory.h"
#include "game/GameFiles.h"
#include "sound/Volume.h"
#include "store/EncryptedTextFile.h"
#include "store/OConfig.h"
#include "store/TScoresTable.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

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
constexpr char kSetAsideSuffix[] = ".bad";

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
    const int value = store.GetInt(key, low);
    if (store.failed || value < low || value > high)
        return std::nullopt;
    return value;
}

// The key's skins when they are a skin set; empty when the key is missing or
// holds anything else.
std::optional<std::array<int, 9>> ReadSkins(OConfig& store, const char* key) {
    int count = 0;
    const std::unique_ptr<int[]> stored(store.GetIntArray(key, &count, kSeparator));
    std::array<int, 9> skins{};
    if (!stored || count != static_cast<int>(skins.size()))
        return std::nullopt;
    std::copy(stored.get(), stored.get() + count, skins.begin());
    if (!IsSkinSet(skins))
        return std::nullopt;
    return skins;
}

// A new player's options, with what the fallback keeps.
PlayerOptions DefaultsKeeping(const PlayerOptions& read) {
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
    options.soundVolume.reset();
    options.musicVolume.reset();
    std::string text;
    bool complete = LoadEncryptedFile(path.c_str(), text, Key().c_str(), KeyLength());
    if (complete) {
        store.LoadFromText(text.c_str());
        complete = ReadOptions(options, scores);
    }
    if (!complete) {
        SetAside();
        store.Clear();
        scores.Clear();
        options = DefaultsKeeping(options);
    }
    return complete;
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
    options.level =
        ReadIntInRange(store, kLevelKey, 0, kDifficultyCount - 1).value_or(Difficulty::Novice);
    options.gameSpeed = store.GetInt(kGameSpeedKey, PlayerOptions::kDefaultGameSpeed);
    options.score = store.GetInt(kScoreKey, PlayerOptions::kUnsavedScore);
    options.gameKind =
        ReadIntInRange(store, kGameKindKey, 0, kBoardKindCount - 1).value_or(BoardKind::Generic);
    options.newGameNeeded = ReadFlag(store, kNewGameNeededKey, false);
    options.windowMode = ReadFlag(store, kWindowModeKey, false);
    options.playerName = store.GetString(kPlayerNameKey, "");
    scores.Clear();
    scores.LoadFromText(store.GetString(kScoresTableKey, ""));
    const auto stored = ReadSkins(store, kSkinsKey);
    if (stored)
        options.skins = *stored;
    return stored.has_value();
}

bool PlayerDataFile::Save(const PlayerOptions& options, TScoresTable& scores) {
    WriteOptions(options, scores);
    if (SaveEncryptedFile(path.c_str(), store.SaveToText(), Key().c_str(), KeyLength()))
        return true;
    std::fprintf(stderr, "Lumavale: could not save %s; the previous file is kept.\n", path.c_str());
    return false;
}

void PlayerDataFile::WriteOptions(const PlayerOptions& options, TScoresTable& scores) {
    store.SetInt(kAutosaveKey, options.autosave);
    store.SetInt(kSoundKey, options.sound);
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
    return store.GetString(kSavedGameKey, "");
}

void PlayerDataFile::ReplaceWithSavedGame(const std::string& record) {
    store.Clear();
    store.SetString(kSavedGameKey, record);
}

void PlayerDataFile::SetAside() {
    const std::string kept = path + kSetAsideSuffix;
    if (std::rename(path.c_str(), kept.c_str()) == 0) {
        std::fprintf(stderr, "Lumavale: %s could not be read; it is kept as %s.\n", path.c_str(),
                     kept.c_str());
    } else if (errno != ENOENT) {
        std::fprintf(stderr, "Lumavale: %s could not be read, nor kept as %s: %s\n", path.c_str(),
                     kept.c_str(), std::strerror(errno));
    }
}

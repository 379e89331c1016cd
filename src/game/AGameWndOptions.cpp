// The options in the player-data file, and the snapshot a pause takes of them.
#include "framework/controls/AClipNum.h"
#include "game/AGameWnd.h"
#include "game/BoardFactory.h"
#include "game/GameGlobals.h"
#include "game/PlayerDataFile.h"
#include "game/ProcessObjects.h"
#include "sound/OMusic.h"
#include "sound/OSound.h"
#include "sound/Volume.h"

bool g_optionsLoadFailed = false;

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

// The pause's snapshot, kept in memory only; the skins use the file's key.
constexpr char kSnapshotSoundKey[] = "Sound";
constexpr char kSnapshotAutosaveKey[] = "Autosave";
constexpr char kSnapshotLevelKey[] = "Level";
constexpr char kSnapshotGameSpeedKey[] = "GameSpeed";
constexpr char kSnapshotScoreKey[] = "Score";
constexpr char kSnapshotGameKindKey[] = "GameKind";

constexpr char kSeparator = ' ';

// Scores carried by a game that autosave does not keep.
constexpr int kUnsavedScore = 100;
constexpr int kDefaultGameSpeed = 2;

bool ReadFlag(OConfig& store, const char* key, bool def) {
    return store.GetInt(key, def ? 1 : 0) != 0;
}

void WriteSkins(OConfig& store, const std::array<int, 9>& skins) {
    store.SetIntArray(kSkinsKey, skins.data(), static_cast<int>(skins.size()), kSeparator);
}

} // namespace

void AGameWnd::SaveOptions() {
    options.SetInt(kAutosaveKey, autosave);
    options.SetInt(kSoundKey, sound);
    if (g_sound)
        options.SetInt(kSoundVolumeKey, g_sound->GetVolume());
    options.SetInt(kMusicKey, g_musicEnabled);
    if (g_music)
        options.SetInt(kMusicVolumeKey, g_music->synthVolume.GetVolume());
    options.SetInt(kPausedKey, pausedOption);
    options.SetInt(kLevelKey, level);
    options.SetInt(kGameSpeedKey, gameSpeed);
    options.SetInt(kScoreKey, KeptScore());
    options.SetInt(kGameKindKey, gameKind);
    options.SetString(kPlayerNameKey, playerName);
    options.SetInt(kNewGameNeededKey, g_newGameNeeded);
    options.SetInt(kWindowModeKey, windowMode);
    WriteSkins(options, skins);

    std::string table;
    scores.SaveToText(table);
    options.SetString(kScoresTableKey, table);

    SavePlayerData(optionsFileName, options.SaveToText());
}

void AGameWnd::LoadOptions(bool initial) {
    std::string text;
    g_optionsLoadFailed = !LoadPlayerData(optionsFileName, text);
    if (!g_optionsLoadFailed) {
        options.LoadFromText(text.c_str());
        ReadOptionKeys();
    }
    if (g_optionsLoadFailed) {
        // The defaults are about to be written over the file: a damaged one
        // is kept beside it first.
        SetAsidePlayerData(optionsFileName);
        ApplyDefaultOptions();
    }
    if (!initial) {
        if (!autosave)
            g_newGameNeeded = true;
        if (scoreDisplay)
            scoreDisplay->SetValue(score, false);
    }
    if (!autosave)
        score = kUnsavedScore;
    if (g_sound)
        g_sound->enabled = sound;
}

void AGameWnd::ReadOptionKeys() {
    autosave = ReadFlag(options, kAutosaveKey, false);
    sound = ReadFlag(options, kSoundKey, false);
    ReadVolumes();
    pausedOption = ReadFlag(options, kPausedKey, false);
    level =
        ReadIntInRange(options, kLevelKey, 0, kDifficultyCount - 1).value_or(Difficulty::Novice);
    gameSpeed = options.GetInt(kGameSpeedKey, kDefaultGameSpeed);
    score = options.GetInt(kScoreKey, kUnsavedScore);
    gameKind =
        ReadIntInRange(options, kGameKindKey, 0, kBoardKindCount - 1).value_or(BoardKind::Generic);
    g_newGameNeeded = ReadFlag(options, kNewGameNeededKey, false);
    windowMode = ReadFlag(options, kWindowModeKey, false);
    playerName = options.GetString(kPlayerNameKey, "");
    scores.Clear();
    scores.LoadFromText(options.GetString(kScoresTableKey, ""));
    if (const auto stored = ReadSkins(options, kSkinsKey))
        skins = *stored;
    else
        g_optionsLoadFailed = true;
}

// A stored volume outside 0 … 65535 (the -1 written when a mixer line was
// unavailable among them) counts as missing: the volume stays as it is.
void AGameWnd::ReadVolumes() {
    if (const auto volume = ReadIntInRange(options, kSoundVolumeKey, kMinVolume, kMaxVolume);
        volume && g_sound)
        g_sound->SetVolume(*volume);
    g_musicEnabled = ReadFlag(options, kMusicKey, true);
    if (const auto volume = ReadIntInRange(options, kMusicVolumeKey, kMinVolume, kMaxVolume);
        volume && g_music)
        g_music->SetVolume(*volume);
}

// Score, volumes and the new-game request keep what was read (or what they
// were when the file could not be read at all).
void AGameWnd::ApplyDefaultOptions() {
    sound = true;
    autosave = false;
    level = Difficulty::Novice;
    gameSpeed = kDefaultGameSpeed;
    gameKind = BoardKind::Generic;
    pausedOption = false;
    options.Clear();
    playerName.clear();
    scores.Clear();
    windowMode = false;
    g_musicEnabled = true;
    skins = kDefaultSkins;
}

void AGameWnd::SaveSnapshot() {
    snapshot.Clear();
    snapshot.SetInt(kSnapshotSoundKey, sound);
    snapshot.SetInt(kSnapshotAutosaveKey, autosave);
    snapshot.SetInt(kSnapshotLevelKey, level);
    snapshot.SetInt(kSnapshotGameSpeedKey, gameSpeed);
    snapshot.SetInt(kSnapshotScoreKey, score);
    snapshot.SetInt(kSnapshotGameKindKey, gameKind);
    WriteSkins(snapshot, skins);
}

void AGameWnd::RestoreSnapshot() {
    sound = ReadFlag(snapshot, kSnapshotSoundKey, sound);
    autosave = ReadFlag(snapshot, kSnapshotAutosaveKey, autosave);
    level = snapshot.GetInt(kSnapshotLevelKey, level);
    gameSpeed = snapshot.GetInt(kSnapshotGameSpeedKey, gameSpeed);
    score = snapshot.GetInt(kSnapshotScoreKey, score);
    gameKind = snapshot.GetInt(kSnapshotGameKindKey, gameKind);
    if (g_sound)
        g_sound->enabled = sound;

    if (scoreDisplay)
        scoreDisplay->SetValue(score, false);
    DrawAll();
    g_newGameNeeded = false;

    if (const auto stored = ReadSkins(snapshot, kSkinsKey))
        skins = *stored;
    ApplySkins();
}

int AGameWnd::KeptScore() {
    return paused ? snapshot.GetInt(kSnapshotScoreKey, score) : score;
}

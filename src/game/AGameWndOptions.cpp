// The game screen's options: taken from and handed to the player-data file
// as one value, and kept as one by a pause.
#include "framework/controls/AClipNum.h"
#include "game/AGameWnd.h"
#include "game/GameGlobals.h"
#include "game/ProcessObjects.h"
#include "sound/OMusic.h"
#include "sound/OSound.h"

// LoadOptions rewrites this on every call, so a later load that succeeds clears an earlier
// failure.
bool g_optionsLoadFailed = false;

void AGameWnd::SaveOptions() {
    // The score collected here is the one on screen, which during a pause is the demo's, so it is
    // replaced below before anything is written.
    PlayerOptions current = CurrentOptions();
    // Without a stored game, the score of the running one is the one to keep.
    current.score = playerDataFile.SavedGame().empty() ? KeptScore() : storedGameScore;
    playerDataFile.Save(current, scores);
}

void AGameWnd::LoadOptions(bool initial) {
    PlayerOptions loaded = CurrentOptions();
    g_optionsLoadFailed = !playerDataFile.Load(loaded, scores);
    TakeOptions(loaded);
    // Order matters: TakeOptions has just overwritten g_newGameNeeded, so the request has to
    // follow it, and the display takes the loaded score before that gives way to kUnsavedScore
    // when autosave is off.
    if (!initial) {
        if (!autosave)
            g_newGameNeeded = true;
        if (scoreDisplay)
            scoreDisplay->SetValue(score, false);
    }
    if (!autosave)
        score = PlayerOptions::kUnsavedScore;
    storedGameScore = score;
    // TakeOptions stores the sound switch in the member alone; this passes it on to the sound
    // object.
    if (g_sound)
        g_sound->enabled = sound;
}

PlayerOptions AGameWnd::CurrentOptions() const {
    PlayerOptions current;
    current.autosave = autosave;
    current.sound = sound;
    if (g_sound)
        current.soundVolume = g_sound->GetVolume();
    current.music = g_musicEnabled;
    if (g_music)
        current.musicVolume = g_music->synthVolume.GetVolume();
    current.paused = pausedOption;
    current.level = level;
    current.gameKind = gameKind;
    current.gameSpeed = gameSpeed;
    current.score = score;
    current.playerName = playerName;
    current.newGameNeeded = g_newGameNeeded;
    current.windowMode = windowMode;
    current.skins = skins;
    return current;
}

void AGameWnd::TakeOptions(const PlayerOptions& loaded) {
    autosave = loaded.autosave;
    sound = loaded.sound;
    // The test is for presence, not value, so a stored volume of 0 is still applied.
    if (loaded.soundVolume && g_sound)
        g_sound->SetVolume(*loaded.soundVolume);
    g_musicEnabled = loaded.music;
    if (loaded.musicVolume && g_music)
        g_music->SetVolume(*loaded.musicVolume);
    pausedOption = loaded.paused;
    level = loaded.level;
    gameKind = loaded.gameKind;
    gameSpeed = loaded.gameSpeed;
    score = loaded.score;
    playerName = loaded.playerName;
    g_newGameNeeded = loaded.newGameNeeded;
    windowMode = loaded.windowMode;
    skins = loaded.skins;
}

void AGameWnd::SaveSnapshot() {
    snapshot = CurrentOptions();
    // Pause calls this while paused is still false, so KeptScore as defined below returns the live
    // score.
    snapshot->score = KeptScore();
}

// Music and the volumes are not the game's: they keep what they were set to
// while the pause ran.
void AGameWnd::RestoreSnapshot() {
    // Without a snapshot these fields stay as they are, but the display, redraw, request and skin
    // steps below still run.
    if (snapshot) {
        sound = snapshot->sound;
        autosave = snapshot->autosave;
        level = snapshot->level;
        gameSpeed = snapshot->gameSpeed;
        score = snapshot->score;
        gameKind = snapshot->gameKind;
    }
    if (g_sound)
        g_sound->enabled = sound;

    if (scoreDisplay)
        scoreDisplay->SetValue(score, false);
    DrawAll();
    g_newGameNeeded = false;

    if (snapshot && IsSkinSet(snapshot->skins))
        skins = snapshot->skins;
    ApplySkins();
}

int AGameWnd::KeptScore() {
    // With 250 in the snapshot and a demo score of 40, a pause yields 250; a pause without a
    // snapshot yields the live 40.
    return paused && snapshot ? snapshot->score : score;
}

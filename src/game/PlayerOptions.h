#pragma once

#include <array>
#include <optional>
#include <string>

// The ordinary piece pictures a skin chooses from (the joker's is not one).
constexpr int kOrdinaryPictureCount = 39;

// True for nine distinct skins, each an index of the ordinary piece pictures.
bool IsSkinSet(const std::array<int, 9>& skins);

// The player's options as the player-data file keeps them. A value made
// without arguments holds what a new player gets: the file's defaults when
// it cannot be used.
struct PlayerOptions {
    // The nine skins of a new player: 0-based indices into the ordinary
    // piece pictures.
    static constexpr std::array<int, 9> kDefaultSkins = {23, 16, 18, 29, 3, 6, 13, 19, 2};
    static constexpr int kDefaultGameSpeed = 2;
    // The score of a game that autosave does not keep.
    static constexpr int kUnsavedScore = 100;

    bool autosave = false;
    bool sound = true;
    // Empty when no volume is stored: the effects' or the synthesizer's
    // volume then stays as it is.
    std::optional<int> soundVolume;
    bool music = true;
    std::optional<int> musicVolume;
    bool paused = false;
    int level = 0;    // Difficulty
    int gameKind = 0; // BoardKind
    int gameSpeed = kDefaultGameSpeed;
    int score = kUnsavedScore;
    std::string playerName;
    bool newGameNeeded = false;
    bool windowMode = false; // exclusive full screen
    std::array<int, 9> skins = kDefaultSkins;
};

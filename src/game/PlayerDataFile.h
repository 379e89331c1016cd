#pragma once

#include <array>
#include <optional>
#include <string>

class OConfig;

// The player-data file: the options store's text, enciphered under the
// player-data key of g_gameFiles.

// True when the file was read and its CRC matched.
bool LoadPlayerData(const std::string& path, std::string& text);

// Writes the file atomically (the previous file stays whole when anything
// fails). A failure is reported on the standard error stream.
bool SavePlayerData(const std::string& path, const std::string& text);

// Keeps an existing file that could not be used as "<path>.bad", so that the
// defaults written next do not take the player's scores with them. Nothing
// happens when no file exists.
void SetAsidePlayerData(const std::string& path);

// The ordinary piece pictures a skin chooses from (the joker's is not one).
constexpr int kOrdinaryPictureCount = 39;

// Stored values are only trusted inside their range: outside it a value
// counts as missing, so the caller's default applies.

// The value of the key when it lies in low … high; empty when it is missing
// or outside.
std::optional<int> ReadIntInRange(OConfig& store, const char* key, int low, int high);

// True for nine distinct skins, each an index of the ordinary piece pictures.
bool IsSkinSet(const std::array<int, 9>& skins);

// The key's skins when they are such a set; empty when the key is missing or
// holds anything else.
std::optional<std::array<int, 9>> ReadSkins(OConfig& store, const char* key);

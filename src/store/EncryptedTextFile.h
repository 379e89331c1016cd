#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Enciphered text files: the text enciphered with DesEncrypt (DesCipher.h),
// then the CRC-32/BZIP2 of the plain text in 4 bytes, least significant
// first. No header; the empty text makes a 12-byte file. The CRC proves on
// loading that the key was right and the file whole. Only the first 8 bytes
// of a key are used; shorter keys are refused.

// The largest text file read at all, enciphered or plain: far beyond any
// configuration, help or player file. A larger one fails to load without
// being read.
constexpr std::size_t kMaxTextFileBytes = std::size_t{16} << 20;

// Writes the file beside path under a temporary name, checks every write,
// syncs it to the disk and renames it over path, so that a failed save
// leaves the previous file as it was. Returns false on any failure.
bool SaveEncryptedFile(const char* path, const std::string& text, const char* key, int keyLength);

// Removes the temporary file "<path>.tmp" that a save leaves behind when the
// process is killed before it could clean up. For the game's start-up, once
// for the player-data file before loading it. True when no such file is
// left.
bool RemoveStaleSaveTemp(const char* path);

// True when the file was read, deciphered and its CRC matched; text then holds
// exactly the deciphered bytes, NULs included. On false text is unchanged.
bool LoadEncryptedFile(const char* path, std::string& text, const char* key, int keyLength);

// The same two steps on bytes in memory.
bool EncodeEncryptedText(const std::string& text, const char* key, int keyLength,
                         std::string& file);
bool DecodeEncryptedText(std::string_view file, std::string& text, const char* key, int keyLength);

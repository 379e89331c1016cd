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

// Writes the file under a temporary name of this save's own
// ("<name>.tmp-<process>-<number>") beside it, checks every write, syncs it
// to the disk and renames it over the file, so that a failed save leaves the
// previous file as it was and two saves of one file at once (two copies of
// the game quitting together) both succeed, the later one standing. A path
// that is a symbolic link is saved through: the file it finally names is
// replaced and the link kept. Returns false on any failure, errno then
// saying why.
bool SaveEncryptedFile(const char* path, const std::string& text, const char* key, int keyLength);

// Removes the temporary files of the saves of path that will never finish:
// those of a process that has ended (killed in the middle of a save) and
// those older than any save takes. Another running copy's save keeps its
// own. For the game's start-up, once for the player-data file before loading
// it. True when nothing stale is left; anything but a regular file under such
// a name is not a save's and is left alone, which counts as a failure.
bool RemoveStaleSaveTemp(const char* path);

// What reading an enciphered file found.
enum class EncryptedFileState {
    Loaded,     // read whole, deciphered, and its CRC matched
    Missing,    // no file by that name
    Unreadable, // something there that could not be opened or read: no
                // permission, too many open files, an I/O error, a folder or
                // a pipe; what it holds was never seen
    Damaged,    // a regular file read whole whose bytes are no such file: a
                // wrong length, a wrong key, a CRC mismatch, far too large
};

struct EncryptedFileRead {
    EncryptedFileState state;
    // Why it was not loaded, in a few words; the system's words for an error.
    std::string reason;
};

// Reads, deciphers and checks the file. Only a regular file is read, and
// opening one never waits: a pipe or a device in its place is unreadable at
// once. When loaded, text holds exactly the deciphered bytes, NULs included;
// otherwise it is unchanged.
EncryptedFileRead ReadEncryptedFile(const char* path, std::string& text, const char* key,
                                    int keyLength);

// True when ReadEncryptedFile loaded the file.
bool LoadEncryptedFile(const char* path, std::string& text, const char* key, int keyLength);

// The same two steps on bytes in memory.
bool EncodeEncryptedText(const std::string& text, const char* key, int keyLength,
                         std::string& file);
bool DecodeEncryptedText(std::string_view file, std::string& text, const char* key, int keyLength);

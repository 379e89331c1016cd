#include "store/EncryptedTextFile.h"

#include "store/Crc32.h"
#include "store/DesCipher.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kMaxTextBytes = kMaxTextFileBytes - 16;
constexpr std::size_t kReadChunk = 10240;
// Links followed from a path to its file before giving up, as the system does.
constexpr int kMaxLinkHops = 40;
// Names of one save's temporary file tried before the save gives up.
constexpr int kTemporaryNameTries = 100;
// A save's temporary file lives for milliseconds; one this old belongs to a
// save that will never finish, whoever holds its process number now.
constexpr std::chrono::minutes kStaleTemporaryAge{10};

std::uint32_t ReadLittleEndian32(std::string_view bytes) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

void AppendLittleEndian32(std::string& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Only a regular file is read, its size checked before any memory is set
// aside, and never more than the cap. A read error leaves the file
// unreadable rather than damaged: its content was never seen.
EncryptedFileRead ReadWholeFile(int fd, std::string& bytes) {
    struct stat status {};
    if (fstat(fd, &status) != 0)
        return {EncryptedFileState::Unreadable, std::strerror(errno)};
    if (!S_ISREG(status.st_mode))
        return {EncryptedFileState::Unreadable, "not a regular file"};
    if (static_cast<std::uint64_t>(status.st_size) > kMaxTextFileBytes)
        return {EncryptedFileState::Damaged, "far larger than any such file"};
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    char chunk[kReadChunk];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {EncryptedFileState::Unreadable, std::strerror(errno)};
        if (got == 0)
            return {EncryptedFileState::Loaded, {}};
        if (static_cast<std::size_t>(got) > kMaxTextFileBytes - bytes.size())
            return {EncryptedFileState::Damaged, "far larger than any such file"};
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
}

// Non-blocking, so that opening a pipe or a device never waits for a writer;
// ReadWholeFile then refuses whatever is not a regular file.
EncryptedFileRead ReadWholeFile(const char* path, std::string& bytes) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return {error == ENOENT ? EncryptedFileState::Missing : EncryptedFileState::Unreadable,
                std::strerror(error)};
    }
    EncryptedFileRead read{EncryptedFileState::Unreadable, std::strerror(ENOMEM)};
    try {
        read = ReadWholeFile(fd, bytes);
    } catch (const std::bad_alloc&) {
    }
    close(fd);
    return read;
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote == 0)
            errno = ENOSPC;
        if (wrote <= 0)
            return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a path finally names, its symbolic links followed (a link's
// target may not exist yet): a save replaces that file, so the links keep
// naming it. False for a loop of links.
bool FinalTarget(const std::string& path, std::string& target) {
    target = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat status {};
        if (lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return true;
        std::string link(static_cast<std::size_t>(status.st_size) + 256, '\0');
        const ssize_t length = readlink(target.c_str(), link.data(), link.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= link.size()) {
            errno = length < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        link.resize(static_cast<std::size_t>(length));
        target = link.front() == '/' ? link : FolderOf(target) + "/" + link;
    }
    errno = ELOOP;
    return false;
}

// Every save's temporary file starts with this, beside its target. The
// process number that follows tells a clean-up whether its save can still
// finish.
std::string TemporaryPrefixOf(const std::string& name) {
    return name + ".tmp-";
}

// Makes a temporary file of this save's own beside target: two saves of one
// file, in one process or in two, never write into the same one.
int CreateTemporary(const std::string& target, std::string& temporary) {
    static thread_local std::minstd_rand random(std::random_device{}());
    const std::string prefix =
        FolderOf(target) + "/" + TemporaryPrefixOf(NameOf(target)) + std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        temporary = prefix + std::to_string(random());
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool WriteAndSync(int fd, const std::string& bytes) {
    const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    return written && closed;
}

// The process number in a temporary file's name after its prefix; 0 when
// there is none.
pid_t SaverOf(const std::string& name, const std::string& prefix) {
    pid_t saver = 0;
    for (std::size_t at = prefix.size(); at < name.size() && name[at] != '-'; ++at) {
        if (name[at] < '0' || name[at] > '9' || saver > 99999999)
            return 0;
        saver = saver * 10 + (name[at] - '0');
    }
    return saver;
}

bool SaverHasEnded(pid_t saver) {
    return saver > 0 && kill(saver, 0) != 0 && errno == ESRCH;
}

bool IsOlderThan(const struct stat& status, std::chrono::seconds age) {
    return std::chrono::system_clock::now() -
               std::chrono::system_clock::from_time_t(status.st_mtime) >
           age;
}

// What a clean-up finds under a name of a save's temporary file.
enum class Leftover { Gone, OfARunningSave, Stale, NotASaves };

Leftover LeftoverOf(const std::string& folder, const std::string& name, const std::string& prefix) {
    struct stat status {};
    if (lstat((folder + "/" + name).c_str(), &status) != 0)
        return Leftover::Gone;
    if (!S_ISREG(status.st_mode))
        return Leftover::NotASaves;
    if (SaverHasEnded(SaverOf(name, prefix)) || IsOlderThan(status, kStaleTemporaryAge))
        return Leftover::Stale;
    return Leftover::OfARunningSave;
}

// Makes the rename itself durable. The new file is already in place, so a
// failure here has nothing left to undo and is not reported.
void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

} // namespace

bool EncodeEncryptedText(const std::string& text, const char* key, int keyLength,
                         std::string& file) {
    if (text.size() > kMaxTextBytes)
        return false;
    const int length = static_cast<int>(text.size());
    const int cipherLength = length - length % 8 + 8;
    std::string bytes(static_cast<std::size_t>(cipherLength), '\0');
    if (DesEncrypt(text.data(), length, bytes.data(), cipherLength, key, keyLength) != cipherLength)
        return false;
    AppendLittleEndian32(bytes, Crc32(text.data(), length, kCrc32Polynomial));
    file = std::move(bytes);
    return true;
}

bool DecodeEncryptedText(std::string_view file, std::string& text, const char* key, int keyLength) {
    if (file.size() < 4 || file.size() > kMaxTextFileBytes)
        return false;
    const int cipherLength = static_cast<int>(file.size() - 4);
    const int blockBytes = cipherLength - cipherLength % 8;
    std::string plain(static_cast<std::size_t>(blockBytes), '\0');
    const int length =
        DesDecrypt(file.data(), cipherLength, plain.data(), blockBytes, key, keyLength);
    if (length < 0 || length > blockBytes)
        return false;
    if (Crc32(plain.data(), length, kCrc32Polynomial) !=
        ReadLittleEndian32(file.substr(file.size() - 4)))
        return false;
    plain.resize(static_cast<std::size_t>(length));
    text = std::move(plain);
    return true;
}

bool SaveEncryptedFile(const char* path, const std::string& text, const char* key, int keyLength) {
    std::string bytes;
    std::string target;
    if (!path || !EncodeEncryptedText(text, key, keyLength, bytes)) {
        errno = EINVAL;
        return false;
    }
    if (!FinalTarget(path, target))
        return false;
    std::string temporary;
    const int fd = CreateTemporary(target, temporary);
    if (fd < 0)
        return false;
    if (!WriteAndSync(fd, bytes) || rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        errno = error;
        return false;
    }
    SyncFolder(FolderOf(target));
    return true;
}

bool RemoveStaleSaveTemp(const char* path) {
    std::string target;
    if (!path || !FinalTarget(path, target))
        return false;
    const std::string folder = FolderOf(target);
    const std::string prefix = TemporaryPrefixOf(NameOf(target));
    DIR* listing = opendir(folder.c_str());
    if (!listing)
        return errno == ENOENT;
    bool clean = true;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        switch (LeftoverOf(folder, name, prefix)) {
        case Leftover::Stale:
            clean = (unlink((folder + "/" + name).c_str()) == 0 || errno == ENOENT) && clean;
            break;
        case Leftover::NotASaves:
            clean = false;
            break;
        case Leftover::Gone:
        case Leftover::OfARunningSave:
            break;
        }
    }
    closedir(listing);
    return clean;
}

EncryptedFileRead ReadEncryptedFile(const char* path, std::string& text, const char* key,
                                    int keyLength) {
    if (!path)
        return {EncryptedFileState::Missing, std::strerror(ENOENT)};
    std::string bytes;
    EncryptedFileRead read = ReadWholeFile(path, bytes);
    if (read.state == EncryptedFileState::Loaded &&
        !DecodeEncryptedText(bytes, text, key, keyLength))
        read = {EncryptedFileState::Damaged, "its check value does not match"};
    return read;
}

bool LoadEncryptedFile(const char* path, std::string& text, const char* key, int keyLength) {
    return ReadEncryptedFile(path, text, key, keyLength).state == EncryptedFileState::Loaded;
}

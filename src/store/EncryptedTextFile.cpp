#include "store/EncryptedTextFile.h"

#include "store/Crc32.h"
#include "store/DesCipher.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kMaxTextBytes = kMaxTextFileBytes - 16;
constexpr std::size_t kReadChunk = 10240;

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

// A read error counts as a failure: a partly read file would only be
// rejected later by its CRC. Only a regular file is read, its size checked
// before any memory is set aside, and never more than the cap.
bool ReadWholeFile(int fd, std::string& bytes) {
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::uint64_t>(status.st_size) > kMaxTextFileBytes)
        return false;
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    char chunk[kReadChunk];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        if (static_cast<std::size_t>(got) > kMaxTextFileBytes - bytes.size())
            return false;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
}

bool ReadWholeFile(const char* path, std::string& bytes) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool whole = false;
    try {
        whole = ReadWholeFile(fd, bytes);
    } catch (const std::bad_alloc&) {
    }
    close(fd);
    return whole;
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

bool WriteAndSync(const std::string& path, const std::string& bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    return written && closed;
}

std::string TemporaryOf(const std::string& path) {
    return path + ".tmp";
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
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
    if (!path || !EncodeEncryptedText(text, key, keyLength, bytes))
        return false;
    const std::string target = path;
    const std::string temporary = TemporaryOf(target);
    // A leftover of an interrupted save (or anything else of that name) is
    // replaced, never written through.
    unlink(temporary.c_str());
    if (!WriteAndSync(temporary, bytes) || rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    SyncFolder(FolderOf(target));
    return true;
}

bool RemoveStaleSaveTemp(const char* path) {
    if (!path)
        return false;
    const std::string temporary = TemporaryOf(path);
    return unlink(temporary.c_str()) == 0 || errno == ENOENT;
}

bool LoadEncryptedFile(const char* path, std::string& text, const char* key, int keyLength) {
    std::string bytes;
    return path && ReadWholeFile(path, bytes) && DecodeEncryptedText(bytes, text, key, keyLength);
}

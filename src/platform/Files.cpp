#include "platform/Files.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// An open file descriptor, closed on every way out. Opened without waiting:
// a pipe would otherwise hold the caller until something writes to it, a
// device until it is ready; RegularSize then refuses both.
class OpenFile {
public:
    explicit OpenFile(const char* path)
        : fd_(path ? open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1) {}
    ~OpenFile() {
        if (fd_ >= 0)
            close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    // The size of a regular file; -1 for anything else or a closed file.
    off_t RegularSize() const {
        struct stat status {};
        if (fd_ < 0 || fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode))
            return -1;
        return status.st_size;
    }

    // Appends what is left of the file; false on a read error or when the
    // file grew past maxBytes while it was read.
    bool ReadRest(std::size_t maxBytes, std::vector<std::uint8_t>& bytes) const {
        std::uint8_t chunk[65536];
        for (;;) {
            const ssize_t got = read(fd_, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return got == 0;
            if (static_cast<std::size_t>(got) > maxBytes - bytes.size())
                return false;
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
    }

private:
    int fd_;
};

} // namespace

bool ReadWholeFile(const char* path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    const OpenFile file(path);
    const off_t size = file.RegularSize();
    if (size < 0 || static_cast<std::uint64_t>(size) > maxBytes)
        return false;
    try {
        bytes.reserve(static_cast<std::size_t>(size));
        if (file.ReadRest(maxBytes, bytes))
            return true;
    } catch (const std::bad_alloc&) {
    }
    bytes.clear();
    bytes.shrink_to_fit();
    return false;
}

bool enterProgramFolder() {
    std::string program(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", program.data(), program.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= program.size())
        return false;
    program.resize(static_cast<std::size_t>(length));
    const std::size_t slash = program.rfind('/');
    if (slash == std::string::npos)
        return false;
    const std::string folder = slash == 0 ? "/" : program.substr(0, slash);
    return chdir(folder.c_str()) == 0;
}

} // namespace platform

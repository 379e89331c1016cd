/*
 * Runs work in a forked child and brings its outcome back through a pipe. The child measures its
 * memory and sends the struct as raw bytes, which both sides read alike because they are the same
 * program. The parent accepts only a complete struct followed by exit code 0; anything else gives
 * a default outcome, whose finished is false.
 */
#include "support/ChildProcess.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

namespace {

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM"); -1 when missing.
std::int64_t StatusBytes(const char* field) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) {
        return -1;
    }
    char line[256];
    long long kilobytes = -1;
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status)) {
        // The colon check keeps a longer field name with the same beginning from matching.
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            std::sscanf(line + length + 1, "%lld", &kilobytes);
            break;
        }
    }
    std::fclose(status);
    return kilobytes < 0 ? -1 : kilobytes * 1024;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
    return write(fd, data, size) == static_cast<ssize_t>(size);
}

bool ReadAll(int fd, void* data, std::size_t size) {
    auto* at = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = read(fd, at, size);
        // Zero means the writing end closed before all the bytes came, as when the child dies
        // early.
        if (got <= 0) {
            return false;
        }
        at += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace

ChildOutcome RunInChild(const std::function<bool()>& work) {
    int channel[2];
    if (pipe(channel) != 0) {
        return {};
    }
    // Output still buffered here would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // The work ends with the test, however the test ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(channel[0]);
        // A forked child's peak starts at what it holds now.
        const std::int64_t start = StatusBytes("VmRSS");
        ChildOutcome outcome;
        outcome.finished = true;
        // An exception must not unwind into the test that forked the child.
        try {
            outcome.result = work();
        } catch (...) {
            _exit(1);
        }
        outcome.peakGrowthBytes = StatusBytes("VmHWM") - start;
        const bool sent = WriteAll(channel[1], &outcome, sizeof outcome);
        // Leaves without running the exit handlers and static destructors inherited from the test.
        _exit(sent ? 0 : 1);
    }
    // While the parent held this end open, a read after the child's death would never see the end
    // of the pipe.
    close(channel[1]);
    ChildOutcome outcome;
    const bool received = child > 0 && ReadAll(channel[0], &outcome, sizeof outcome);
    close(channel[0]);
    int status = 0;
    // Waits even when nothing was received, so a failed child is reaped too.
    const bool exited = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                        WEXITSTATUS(status) == 0;
    if (!received || !exited) {
        return {};
    }
    return outcome;
}

} // namespace test_support

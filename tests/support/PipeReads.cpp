#include "support/PipeReads.h"

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace test_support {

namespace {

constexpr std::chrono::seconds kDeadline{30};

// A reader waiting in open() or read() counts as the pipe's reader, so a
// writer can open it without waiting; closing it again is the end of the
// pipe's data.
void LetGo(const std::string& path) {
    const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0)
        close(writer);
}

} // namespace

PipeRead ReadFromPipe(const std::string& path, const std::function<bool()>& read) {
    PipeRead outcome;
    if (mkfifo(path.c_str(), 0600) != 0)
        return outcome;
    std::future<bool> reading = std::async(std::launch::async, read);
    outcome.returned = reading.wait_for(kDeadline) == std::future_status::ready;
    while (reading.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        LetGo(path);
    outcome.result = reading.get();
    return outcome;
}

} // namespace test_support

#pragma once

#include <functional>
#include <string>

namespace test_support {

// What became of a read of a pipe that nobody writes to.
struct PipeRead {
    bool returned = false; // the read came back by itself, without a writer
    bool result = false;   // what the read returned
};

// Makes a pipe (FIFO) at path and runs read, which reads it, in a thread of
// its own, polling for it to return within a generous deadline. A read still
// waiting then is let go (the pipe opened for writing and closed again), so
// a reader that blocks fails the test instead of hanging it.
PipeRead ReadFromPipe(const std::string& path, const std::function<bool()>& read);

} // namespace test_support

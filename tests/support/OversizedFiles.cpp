/*
 * Measures what a reader does with files past its cap by running it in a separate child process
 * for each file. A first child reads an empty file, and its peak memory growth is subtracted from
 * that of the others.
 */
#include "support/OversizedFiles.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace test_support {

namespace {

// Named after the process, as tests of one program run side by side in one
// working folder.
std::string SparseFile(const std::string& what, std::uint64_t size) {
    const std::string name = "oversized_" + what + "_" + std::to_string(getpid());
    std::ofstream{name, std::ios::binary};
    std::filesystem::resize_file(name, size);
    return name;
}

} // namespace

std::vector<OversizedRead> ReadOversizedFiles(std::uint64_t maxBytes,
                                              const std::function<bool(const char*)>& read) {
    const std::string empty = SparseFile("empty", 0);
    const std::vector<std::string> files = {
        SparseFile("over_the_cap", maxBytes + 1),
        SparseFile("five_gigabytes", std::uint64_t{5} << 30),
        "/dev/zero",
    };
    const std::int64_t baseline = RunInChild([&] { return read(empty.c_str()); }).peakGrowthBytes;
    std::vector<OversizedRead> reads;
    for (const std::string& file : files) {
        const ChildOutcome outcome = RunInChild([&] { return read(file.c_str()); });
        // If the empty file cost 2 MiB and this one 3 MiB, extraBytes is 1 MiB: the reader's fixed
        // cost cancels out.
        reads.push_back({file, outcome, outcome.peakGrowthBytes - baseline});
    }
    // files[2] is the device /dev/zero, so only the three files made here are named for removal.
    for (const std::string& made : {empty, files[0], files[1]}) {
        std::filesystem::remove(made);
    }
    return reads;
}

} // namespace test_support

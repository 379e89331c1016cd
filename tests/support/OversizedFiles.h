#pragma once

#include "support/ChildProcess.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace test_support {

// What a reader did with one file too large for it.
struct OversizedRead {
    std::string file;
    ChildOutcome outcome;
    // How much more the child's peak memory rose than for an empty file: what
    // reading this file took beyond what the reader always takes.
    std::int64_t extraBytes = 0;
};

// Far less than any reader's cap (16 MiB at the least).
constexpr std::int64_t kSmallRead = std::int64_t{4} << 20;

// Hands a reader whose cap is maxBytes the files it must refuse without
// reading them whole: one byte over the cap and five gigabytes, both sparse
// (made in the working folder, taking no room on the disk, removed again),
// and the endless /dev/zero. Each read runs in a child process of its own,
// so its peak memory is its own and an abort ends only the child.
std::vector<OversizedRead> ReadOversizedFiles(std::uint64_t maxBytes,
                                              const std::function<bool(const char*)>& read);

// Whether the read took too little memory beyond an empty file's to have read
// the file whole; not measured, and so true, under ThreadSanitizer.
inline bool TookLittleMemory(const OversizedRead& read) {
    return !kPeakMemoryIsMeasured || read.extraBytes < kSmallRead;
}

} // namespace test_support

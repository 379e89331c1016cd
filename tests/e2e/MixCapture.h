#pragma once

// The real program's own mix, as SDL's disk audio driver writes it to a file in
// place of a sound card: signed 16-bit samples at 44.1 kHz, two channels
// interleaved, read while it grows. Positions are sample indices into that
// interleaved stream.

#include "support/AppProcess.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace e2e {

class MixCapture {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    explicit MixCapture(std::filesystem::path file) : file_(std::move(file)) {}

    // What makes the program write its mix to the file. Fast: the driver waits 1 ms
    // for each buffer instead of the buffer's own length, so the mix is made many
    // times faster than it would play; what is in it is the same.
    gametest::AppProcess::Environment Environment(bool fast) const;

    // The samples written so far.
    const std::vector<std::int16_t>& Samples();

    // Polls the file until the condition holds on the samples or the deadline passes.
    bool WaitFor(const std::function<bool(const std::vector<std::int16_t>&)>& condition,
                 std::chrono::seconds deadline = std::chrono::seconds(120));

    static std::size_t Samples(std::chrono::milliseconds duration) {
        return static_cast<std::size_t>(duration.count()) * kRate * kChannels / 1000;
    }

private:
    void ReadMore();

    std::filesystem::path file_;
    std::vector<std::int16_t> samples_;
    std::uintmax_t read_ = 0;
};

// Where sound starts: the first sample at or after from that is not zero; kNone.
std::size_t SoundFrom(const std::vector<std::int16_t>& samples, std::size_t from);
// Where a silence of at least length zero samples starts, at or after from; kNone.
std::size_t SilenceFrom(const std::vector<std::int16_t>& samples, std::size_t from,
                        std::size_t length);

// Statistics of the samples [from, to).
int Peak(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to);
double Rms(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to);
// The largest change from one sample of a channel to its next.
int MaxStep(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to);

// A level relative to full scale, in decibels.
double Dbfs(double level);

} // namespace e2e

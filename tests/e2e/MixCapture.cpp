/*
 * Follows the growing file by appending its new bytes, decoded, to one vector that lasts as long
 * as the capture. Each poll of a wait goes through the same read, so a condition sees the whole
 * mix so far. The free functions then search or measure ranges of such samples.
 */
#include "MixCapture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace e2e {

gametest::AppProcess::Environment MixCapture::Environment(bool fast) const {
    gametest::AppProcess::Environment environment{{"SDL_AUDIODRIVER", "disk"},
                                                  {"SDL_DISKAUDIOFILE", file_.string()}};
    if (fast)
        environment.emplace_back("SDL_DISKAUDIODELAY", "1");
    return environment;
}

// A later call may append and reallocate, so iterators and pointers into the vector do not outlast
// it.
const std::vector<std::int16_t>& MixCapture::Samples() {
    ReadMore();
    return samples_;
}

bool MixCapture::WaitFor(const std::function<bool(const std::vector<std::int16_t>&)>& condition,
                         std::chrono::seconds deadline) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    // The condition is tried before the clock, so it runs at least once even with a zero deadline.
    while (!condition(Samples())) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

void MixCapture::ReadMore() {
    std::ifstream in(file_, std::ios::binary);
    if (!in)
        return;
    in.seekg(0, std::ios::end);
    const auto size = static_cast<std::uintmax_t>(in.tellg());
    // Whole frames only; the rest comes with the next read.
    const std::uintmax_t frameBytes = 2 * kChannels;
    // With 4-byte frames, a size of 10 gives an end of 8. Even indices therefore stay with the
    // first channel.
    const std::uintmax_t end = size - size % frameBytes;
    if (end <= read_)
        return;
    std::vector<char> bytes(static_cast<std::size_t>(end - read_));
    in.seekg(static_cast<std::streamoff>(read_));
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        return;
    // Moves on only after a complete read, so a failed one is retried from the same place, with
    // nothing skipped or doubled.
    read_ = end;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto low = static_cast<std::uint8_t>(bytes[i]);
        const auto high = static_cast<std::uint8_t>(bytes[i + 1]);
        // Low byte first: 0x34, 0xFF gives 0xFF34, which is -204. The unsigned bytes keep a low
        // byte of 0x80 or more from sign-extending over the high one.
        samples_.push_back(static_cast<std::int16_t>(low | high << 8));
    }
}

std::size_t SoundFrom(const std::vector<std::int16_t>& samples, std::size_t from) {
    for (std::size_t i = from; i < samples.size(); ++i) {
        if (samples[i] != 0)
            return i;
    }
    return MixCapture::kNone;
}

std::size_t SilenceFrom(const std::vector<std::int16_t>& samples, std::size_t from,
                        std::size_t length) {
    std::size_t run = 0;
    for (std::size_t i = from; i < samples.size(); ++i) {
        run = samples[i] == 0 ? run + 1 : 0;
        // In 5 0 0 with length 2, the run is full at index 2, and 2 + 1 - 2 gives its start, 1.
        if (run == length)
            return i + 1 - length;
    }
    return MixCapture::kNone;
}

int Peak(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    int peak = 0;
    for (std::size_t i = from; i < to && i < samples.size(); ++i)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak;
}

double Rms(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    to = std::min(to, samples.size());
    if (to <= from)
        return 0;
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

int MaxStep(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    int step = 0;
    // Compares within one channel by looking back a whole frame, and starts a frame in so as not
    // to read before from.
    for (std::size_t i = from + MixCapture::kChannels; i < to && i < samples.size(); ++i)
        step = std::max(step, std::abs(samples[i] - samples[i - MixCapture::kChannels]));
    return step;
}

double Dbfs(double level) {
    // The floor keeps silence finite, at about -150 dB; 16384 gives about -6.
    return 20 * std::log10(std::max(level, 1e-3) / 32768.0);
}

} // namespace e2e

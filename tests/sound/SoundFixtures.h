#pragma once

#include "platform/headless/HeadlessPlatform.h"
#include "support/TempFolder.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace soundtest {

// The bytes of a canonical WAV file holding these samples.
std::vector<std::uint8_t> MakeWav(int channels, int samplesPerSecond, int bitsPerSample,
                                  const std::vector<std::uint8_t>& samples);
// A 16-bit sine tone of this length and peak amplitude.
std::vector<std::uint8_t> ToneWav(int milliseconds, int samplesPerSecond, int channels,
                                  int amplitude);
// A format-0 MIDI file: one piano note of about this length.
std::vector<std::uint8_t> NoteMidi(int milliseconds);

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Runs every test in a folder of its own (so "wav/" and "music/" of parallel tests never
// meet) on fresh headless backends.
class HeadlessSoundTest : public ::testing::Test {
protected:
    platform::HeadlessAudio& audio() { return platform_.audio; }
    platform::HeadlessSequencer& sequencer() { return platform_.sequencer; }

private:
    test_support::TempFolder folder_;
    platform::HeadlessPlatform platform_ = platform::HeadlessPlatform::install();
};

} // namespace soundtest

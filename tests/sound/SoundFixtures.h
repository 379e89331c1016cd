#pragma once

#include "platform/headless/HeadlessAudio.h"

#include <cstdint>
#include <filesystem>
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

// Runs the test in a folder of its own (so "wav/" and "music/" of parallel tests never
// meet) and puts it back afterwards.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// Installs fresh headless sound backends for every test.
class HeadlessSoundTest : public ::testing::Test {
protected:
    HeadlessSoundTest();
    ~HeadlessSoundTest() override;

    platform::HeadlessAudio& audio() { return *audio_; }
    platform::HeadlessSequencer& sequencer() { return *sequencer_; }

private:
    ScratchFolder folder_;
    platform::HeadlessAudio* audio_;
    platform::HeadlessSequencer* sequencer_;
};

} // namespace soundtest

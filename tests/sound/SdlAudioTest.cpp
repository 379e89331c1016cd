// The real backend, heard through SDL's disk audio driver, which writes the mixed output
// (signed 16-bit stereo at 44100 Hz here) to a file instead of a sound card.

#include "platform/sdl/SdlAudio.h"

#include "SoundFixtures.h"
#include "sound/OMusic.h"
#include "sound/OSound.h"
#include "support/PipeReads.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using soundtest::ToneWav;
using soundtest::WriteFile;

// Frames a second times two channels times two bytes: 176400.
constexpr std::size_t kBytesPerSecond = 44100 * 2 * 2;
constexpr auto kDeadline = 30s;
constexpr int kToneAmplitude = 16000;

// Installs the real backends for one test and offers ways to wait for and measure what they write.
// Positions are byte offsets into the output file, so a test notes outputSize() before it starts a
// sound and passes that on to leave out what was heard earlier. The folder is declared before the
// output path, because the path is built from it.
class SdlAudioTest : public ::testing::Test {
protected:
    SdlAudioTest() : output_(folder_.path() / "output.raw") {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
        platform::installAudio(std::make_unique<platform::SdlAudio>());
        platform::installSequencer(std::make_unique<platform::SdlSequencer>());
        WriteFile("wav/i0.wav", ToneWav(300, 44100, 1, kToneAmplitude));
        WriteFile("wav/i1.wav", ToneWav(300, 44100, 1, kToneAmplitude));
    }

    // The backends go before folder_ is destroyed, so the output file is no longer being written
    // when its folder goes. The sound font variable is cleared here for the one test that sets it,
    // or it would reach later tests in the same process.
    ~SdlAudioTest() override {
        platform::installAudio(nullptr);
        platform::installSequencer(nullptr);
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_SOUNDFONTS");
    }

    std::uintmax_t outputSize() const {
        std::error_code error;
        const auto size = std::filesystem::file_size(output_, error);
        // Before a device has been opened there may be no file yet, which counts as no output. On
        // an error file_size returns the largest possible number, which would end the waits at
        // once.
        return error ? 0 : size;
    }

    // Waits until the device has written this much more output, so everything started
    // before has been mixed, then returns the loudest sample written from `from` on.
    int peakAfter(std::uintmax_t from, std::size_t bytes) const {
        const auto deadline = std::chrono::steady_clock::now() + kDeadline;
        while (outputSize() < from + bytes && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
        EXPECT_GE(outputSize(), from + bytes) << "the disk driver wrote too little";
        // The peak covers all that is written by now, which may be more than the bytes waited for.
        return peakFrom(from);
    }

    // Polls until the output from `from` on holds a sample louder than `level`.
    bool becomesLouderThan(std::uintmax_t from, int level) const {
        const auto deadline = std::chrono::steady_clock::now() + kDeadline;
        while (std::chrono::steady_clock::now() < deadline) {
            // Reads again from the same start on each round, so a loud sample written between two
            // polls is not missed.
            if (peakFrom(from) > level)
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    int peakFrom(std::uintmax_t from) const {
        std::ifstream file(output_, std::ios::binary);
        // Rounds an odd offset down, 1001 to 1000, so that the two bytes read together belong to
        // one sample.
        file.seekg(static_cast<std::streamoff>(from & ~std::uintmax_t{1}));
        int peak = 0;
        char sample[2];
        while (file.read(sample, 2)) {
            // Puts the sample together low byte first. Without the casts to unsigned, a negative
            // low byte would fill the high bits with ones. An odd byte at the end is dropped,
            // since the read of two fails.
            const auto value = static_cast<std::int16_t>(static_cast<std::uint8_t>(sample[0]) |
                                                         static_cast<std::uint8_t>(sample[1]) << 8);
            // Widened to int first, so that -32768 has a positive counterpart.
            peak = std::max(peak, std::abs(static_cast<int>(value)));
        }
        return peak;
    }

    // Every sample written so far, both channels interleaved.
    std::vector<std::int16_t> samples() const {
        std::ifstream file(output_, std::ios::binary);
        std::vector<char> bytes{std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>()};
        std::vector<std::int16_t> out(bytes.size() / 2);
        // Copies the bytes as they are, so the host must be little-endian like the output. The
        // halved count leaves out an incomplete last sample.
        std::memcpy(out.data(), bytes.data(), out.size() * 2);
        return out;
    }

    test_support::TempFolder folder_;
    std::filesystem::path output_;
};

TEST_F(SdlAudioTest, MemoryPlaybackFollowsTheWaveLine) {
    OSound sound;
    sound.SetVolume(32768);
    // Only Load is called, not LoadSounds, so the effect plays from memory and its loudness comes
    // from the wave line: about half of 65535, thus 8000 give or take 320.
    ASSERT_TRUE(sound.Load(SoundEffect::Cascade, "wav/i1.wav"));
    sound.Play(SoundEffect::Cascade, false);
    const int peak = peakAfter(0, kBytesPerSecond);
    EXPECT_NEAR(peak, kToneAmplitude / 2, kToneAmplitude / 50);
}

TEST_F(SdlAudioTest, VoicesPlayAtTheirVolume) {
    OSound sound;
    LoadSounds(sound, nullptr);
    sound.SetVolume(65535);
    sound.Play(SoundEffect::Cascade, false);
    EXPECT_NEAR(peakAfter(0, kBytesPerSecond), kToneAmplitude, kToneAmplitude / 50);

    // -30 dB.
    sound.SetVolume(0);
    // The cascade lasts 300 ms and a second of output has been waited for, so only the click is
    // heard from here on.
    const auto before = outputSize();
    sound.Play(SoundEffect::Click, false);
    // A drop of 30 dB divides the amplitude by about 31.6, so 16000 becomes about 506. The 40
    // leaves room for that and for rounding.
    EXPECT_NEAR(peakAfter(before, kBytesPerSecond), kToneAmplitude / 32, 40);
}

TEST_F(SdlAudioTest, AWaveLineAtZeroIsSilent) {
    OSound sound;
    LoadSounds(sound, nullptr);
    // The voices are at full volume, so the silence can only come from the wave line, which
    // applies on top of them.
    sound.waveVolume.SetVolume(0);
    sound.SetVolume(65535);
    sound.Play(SoundEffect::Cascade, false);
    sound.Play(SoundEffect::Click, false);
    EXPECT_EQ(peakAfter(0, kBytesPerSecond), 0);
}

TEST_F(SdlAudioTest, MidiPlaysThroughFluidSynth) {
    WriteFile("music/note.mid", soundtest::NoteMidi(1500));
    OMusic music;
    ASSERT_TRUE(music.AddTrack(0, "music/note.mid"));
    music.Play(0);
    // Polls for a level instead of measuring a fixed stretch, because it is not known how soon the
    // synthesizer is heard.
    EXPECT_TRUE(becomesLouderThan(0, 300));
}

// The root mean square of the samples [from, to).
double Rms(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

// Closing a track that plays fades it out: the last few milliseconds before silence are
// far quieter than the note was just before, where a cut would end at the note's level.
TEST_F(SdlAudioTest, ClosingATrackThatPlaysFadesItOut) {
    // Twenty seconds, so that the note cannot have ended by itself before the close.
    WriteFile("music/note.mid", soundtest::NoteMidi(20000));
    platform::SdlSequencer sequencer;
    ASSERT_TRUE(sequencer.open("music/note.mid"));
    sequencer.play();
    ASSERT_TRUE(becomesLouderThan(0, 1000));
    peakAfter(outputSize(), kBytesPerSecond / 4);
    // Two bytes make one sample, so half the file size is the index in samples() where the close
    // begins.
    const std::size_t closing = outputSize() / 2;
    sequencer.close();
    peakAfter(outputSize(), kBytesPerSecond / 4);

    const std::vector<std::int16_t> output = samples();
    std::size_t end = output.size();
    // Steps back over the silence after the track; end is then one past the last sample that is
    // not zero.
    while (end > 0 && output[end - 1] == 0)
        --end;
    constexpr std::size_t kTenMs = 441 * 2;
    // These two checks keep the unsigned subtractions below from wrapping around to a huge index.
    ASSERT_GT(closing, 5 * kTenMs);
    ASSERT_GT(end, kTenMs);
    // Compares the 50 ms before the close, 4410 samples over both channels, with the last 5 ms of
    // sound, 441 samples. A note at 1000 must have fallen below 100 by then.
    const double note = Rms(output, closing - 5 * kTenMs, closing);
    const double last = Rms(output, end - kTenMs / 2, end);
    EXPECT_GT(note, 500);
    EXPECT_LT(last, note / 10) << "the note was cut off";
}

// The note's loudest sample with the synthesizer line at a volume, for a track that
// starts on a sequencer that has played before, so that one synthesizer serves both.
TEST_F(SdlAudioTest, MusicFollowsTheSynthesizerLineFromTrackToTrack) {
    WriteFile("music/note.mid", soundtest::NoteMidi(600));
    platform::SdlSequencer sequencer;
    const auto loudestAt = [&](int volume) {
        platform::audio().line(platform::AudioLine::Synthesizer)->setVolume(volume);
        // Taken before the track is opened, so the peak belongs to this run and not to the louder
        // one before it.
        const auto from = outputSize();
        EXPECT_TRUE(sequencer.open("music/note.mid"));
        sequencer.play();
        return peakAfter(from, kBytesPerSecond);
    };
    const int full = loudestAt(platform::VolumeMaximum);
    const int half = loudestAt(platform::VolumeMaximum / 2);
    EXPECT_GT(full, 300);
    // The margin is a tenth of the expected value: a full peak of 4000 allows 1800 to 2200.
    EXPECT_NEAR(half, full / 2, full / 20);
}

TEST_F(SdlAudioTest, ClosingATrackSilencesTheMusic) {
    WriteFile("music/note.mid", soundtest::NoteMidi(5000));
    platform::SdlSequencer sequencer;
    ASSERT_TRUE(sequencer.open("music/note.mid"));
    sequencer.play();
    ASSERT_TRUE(becomesLouderThan(0, 300));
    sequencer.close();
    EXPECT_EQ(sequencer.mode(), platform::Sequencer::Mode::Failed);
    // What the device had taken before the close may still come out.
    const auto closed = outputSize() + kBytesPerSecond / 4;
    EXPECT_EQ(peakAfter(closed, kBytesPerSecond), 0);
}

TEST_F(SdlAudioTest, ASequencerPlaysATrackToItsEnd) {
    WriteFile("music/note.mid", soundtest::NoteMidi(300));
    platform::SdlSequencer sequencer;
    EXPECT_EQ(sequencer.mode(), platform::Sequencer::Mode::Failed);
    ASSERT_TRUE(sequencer.open("music/note.mid"));
    sequencer.play();
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (sequencer.mode() == platform::Sequencer::Mode::Playing &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    // Also catches a loop that ran out of time, because the mode would then still be Playing.
    EXPECT_EQ(sequencer.mode(), platform::Sequencer::Mode::Stopped);
    sequencer.close();
    EXPECT_EQ(sequencer.mode(), platform::Sequencer::Mode::Failed);
    EXPECT_FALSE(sequencer.open("music/none.mid"));
    // The file exists but is a WAV, so being readable is not enough to be opened.
    EXPECT_FALSE(sequencer.open("wav/i0.wav"));
}

// The music worker's calls return in bounded time, a pipe in place of a tune
// included.
TEST_F(SdlAudioTest, APipeIsNoTrackAndIsNotWaitedOn) {
    platform::SdlSequencer sequencer;
    const test_support::PipeRead read =
        test_support::ReadFromPipe("pipe.mid", [&] { return sequencer.open("pipe.mid"); });
    // Checked apart from the result: a call that never came back has no answer to judge.
    EXPECT_TRUE(read.returned) << "the sequencer waited on the pipe";
    EXPECT_FALSE(read.result);
}

TEST_F(SdlAudioTest, WithoutASoundFontMusicFailsQuietly) {
    // Names a file that does not exist, and is set before open, so that the sequencer finds no
    // instruments.
    setenv("SDL_SOUNDFONTS", (folder_.path() / "none.sf2").c_str(), 1);
    WriteFile("music/note.mid", soundtest::NoteMidi(300));
    platform::SdlSequencer sequencer;
    EXPECT_FALSE(sequencer.open("music/note.mid"));
    // Playing after a failed open must be harmless and must not change the mode.
    sequencer.play();
    EXPECT_EQ(sequencer.mode(), platform::Sequencer::Mode::Failed);
}

TEST_F(SdlAudioTest, WithoutADeviceEveryCallFailsQuietly) {
    // The backends are already installed by now, so this relies on the driver being chosen only
    // when a device is opened.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    WriteFile("music/note.mid", soundtest::NoteMidi(300));
    OSound sound;
    OMusic music;
    EXPECT_FALSE(sound.SetMode(nullptr, SoundMode::DirectSound));
    LoadSounds(sound, nullptr);
    sound.Play(SoundEffect::Click, false);
    sound.SetVolume(1234);
    EXPECT_EQ(sound.GetVolume(), 1234);
    // Adding a track only concerns the file and the playlist, so it succeeds even without a
    // device.
    EXPECT_TRUE(music.AddTrack(0, "music/note.mid"));
    music.Play(0);
    music.SetVolume(999);
    EXPECT_EQ(music.synthVolume.GetVolume(), 999);
    platform::SdlSequencer sequencer;
    EXPECT_FALSE(sequencer.open("music/note.mid"));
    // Holds both when the output file was never made and when it is empty.
    EXPECT_EQ(outputSize(), 0u);
}

} // namespace

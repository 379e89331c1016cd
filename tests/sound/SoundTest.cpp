/*
 * Plays effects through OSound on a headless device whose clock moves only when a test advances
 * it, so start times can be compared exactly. OSound has two ways to play: after LoadSounds each
 * effect has a voice with a volume of its own, while after a plain Load one effect at a time plays
 * from memory and the volume goes to the wave line. The tests tell the two apart by the device's
 * records of voice starts, memory plays and line settings.
 */
#include "SoundFixtures.h"
#include "sound/OSound.h"
#include "support/OversizedFiles.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

using platform::AudioLine;
using soundtest::MakeWav;
using soundtest::ToneWav;
using soundtest::WriteFile;
using Bytes = std::vector<std::uint8_t>;

// The click lasts 100 ms and the cascade 500 ms; at 22050 Hz mono 16-bit.
class SoundTest : public soundtest::HeadlessSoundTest {
protected:
    // These lengths are what the tests count on: 2205 frames for the click and 11025 for the
    // cascade.
    SoundTest() {
        WriteFile("wav/i0.wav", ToneWav(100, 22050, 1, 8000));
        WriteFile("wav/i1.wav", ToneWav(500, 22050, 1, 8000));
    }

    // Voices are numbered in the order they are made and numbers are not used again, so these two
    // hold only for the first LoadSounds of a test.
    static constexpr int kClickVoice = 0;
    static constexpr int kCascadeVoice = 1;
};

TEST_F(SoundTest, AVoiceThatStillPlaysIsNeitherRestartedNorDoubled) {
    OSound sound;
    LoadSounds(sound, nullptr);
    ASSERT_EQ(audio().liveVoices(), 2);

    sound.Play(SoundEffect::Cascade, false);
    audio().advanceMs(100);
    // The cascade runs until 500 ms, so this call at 100 ms is ignored, while the click has its
    // own voice and starts beside it.
    sound.Play(SoundEffect::Cascade, false);
    sound.Play(SoundEffect::Click, false);
    EXPECT_EQ(audio().voiceStarts(kCascadeVoice), (std::vector<std::uint32_t>{0}));
    EXPECT_EQ(audio().voiceStarts(kClickVoice), (std::vector<std::uint32_t>{100}));

    // Reaches 500 ms, the exact end of the cascade, when it counts as finished and may start
    // again.
    audio().advanceMs(400);
    sound.Play(SoundEffect::Cascade, false);
    EXPECT_EQ(audio().voiceStarts(kCascadeVoice), (std::vector<std::uint32_t>{0, 500}));
    // With true the voice restarts although it has only just begun, so 500 is recorded twice.
    sound.Play(SoundEffect::Cascade, true);
    EXPECT_EQ(audio().voiceStarts(kCascadeVoice), (std::vector<std::uint32_t>{0, 500, 500}));
    EXPECT_TRUE(audio().memoryPlays().empty());
}

TEST_F(SoundTest, MemoryPlaybackDropsANewEffectWhileOnePlays) {
    OSound sound;
    ASSERT_TRUE(sound.Load(SoundEffect::Click, "wav/i0.wav"));
    ASSERT_TRUE(sound.Load(SoundEffect::Cascade, "wav/i1.wav"));
    // Two bytes a frame: 4410 for the click and 22050 for the cascade. The different sizes show
    // which effect was played.
    const std::size_t clickBytes = 2205 * 2;
    const std::size_t cascadeBytes = 11025 * 2;

    sound.Play(SoundEffect::Cascade, false);
    audio().advanceMs(300);
    // A different effect is dropped too, since memory playback has room for only one sound.
    sound.Play(SoundEffect::Click, false);
    EXPECT_EQ(audio().memoryPlays(), (std::vector<std::size_t>{cascadeBytes}));

    audio().advanceMs(200);
    sound.Play(SoundEffect::Click, false);
    // True lets the cascade cut in on the click, which has just started.
    sound.Play(SoundEffect::Cascade, true);
    EXPECT_EQ(audio().memoryPlays(),
              (std::vector<std::size_t>{cascadeBytes, clickBytes, cascadeBytes}));
    EXPECT_EQ(audio().liveVoices(), 0);
}

TEST_F(SoundTest, NothingPlaysWhenDisabledOrNotLoaded) {
    OSound memory;
    memory.Load(SoundEffect::Click, "wav/i0.wav");
    OSound voices;
    LoadSounds(voices, nullptr);
    for (OSound* sound : {&memory, &voices}) {
        // No effect is loaded under id 5, so this must do nothing, in either mode.
        sound->Play(5, false);
        sound->enabled = false;
        sound->Play(SoundEffect::Click, false);
        // Even a forced play is ignored while sound is disabled.
        sound->Play(SoundEffect::Cascade, true);
    }
    EXPECT_TRUE(audio().memoryPlays().empty());
    EXPECT_TRUE(audio().voiceStarts(kClickVoice).empty());
    EXPECT_TRUE(audio().voiceStarts(kCascadeVoice).empty());
}

TEST_F(SoundTest, VolumeMapsToHundredthsOfADecibel) {
    struct Case {
        int volume;
        int centibels;
    };
    // The expected values fit a straight line from -3000 at 0 to 0 at 65535, with the fraction
    // dropped towards zero. For 16384 that is 16384 * 3000 / 65535 - 3000 = -2249.98, thus -2249,
    // and 65534 already gives 0.
    const Case cases[] = {
        {0, -3000},
        {1, -2999},
        {16384, -2249},
        {32768, -1499},
        {65534, 0},
        {65535, 0},
        // Damaged stored volumes count as the default, 0x8000.
        {-1, -1499},
        {65536, -1499},
    };
    OSound sound;
    LoadSounds(sound, nullptr);
    for (const Case& c : cases) {
        sound.SetVolume(c.volume);
        EXPECT_EQ(audio().voiceCentibels(kClickVoice), c.centibels) << c.volume;
        EXPECT_EQ(audio().voiceCentibels(kCascadeVoice), c.centibels) << c.volume;
        sound.Play(SoundEffect::Click, true);
        // Read again after a restart, which must not put the voice back to some other volume.
        EXPECT_EQ(audio().voiceCentibels(kClickVoice), c.centibels) << c.volume;
    }
    EXPECT_EQ(sound.GetVolume(), 0x8000);
    // With voices the volume stays off the wave line, or the sound would be turned down twice.
    EXPECT_TRUE(audio().lineSets(AudioLine::Wave).empty());
}

TEST_F(SoundTest, MemoryPlaybackSetsTheWaveLine) {
    OSound sound;
    sound.SetVolume(40000);
    EXPECT_EQ(sound.GetVolume(), 40000);
    sound.SetVolume(-1);
    EXPECT_EQ(sound.GetVolume(), 0x8000);
    // The line gets the corrected value; the -1 itself is never sent to it.
    EXPECT_EQ(audio().lineSets(AudioLine::Wave), (std::vector<int>{40000, 0x8000}));
}

TEST_F(SoundTest, TheWaveLineIsRestoredInEitherMode) {
    audio().setLineValue(AudioLine::Wave, 2000);
    {
        OSound sound;
        sound.SetVolume(40000);
        LoadSounds(sound, nullptr);
        sound.SetVolume(50000);
    }
    // 40000 is set while playing from memory. Loading the voices puts back the 2000 found at the
    // start, 50000 goes to the voices and so is missing here, and the destructor puts back 2000
    // once more.
    EXPECT_EQ(audio().lineSets(AudioLine::Wave), (std::vector<int>{40000, 2000, 2000}));
    EXPECT_EQ(audio().liveVoices(), 0);
}

// At start-up the stored volume arrives before the effects are loaded. It must sound as it
// does when set while they play: attenuated once, by the voices, not also by the wave line.
TEST_F(SoundTest, AVolumeSetBeforeTheVoicesExistIsAppliedOnce) {
    struct Case {
        int volume;
        int centibels;
    };
    // Each sound object makes two new voices, the click's first.
    int clickVoice = kClickVoice;
    for (const Case& c : {Case{0, -3000}, Case{16383, -2250}, Case{32767, -1500}}) {
        OSound sound;
        sound.SetVolume(c.volume);
        LoadSounds(sound, nullptr);
        sound.Play(SoundEffect::Click, false);
        EXPECT_EQ(audio().voiceCentibels(clickVoice), c.centibels) << c.volume;
        clickVoice += 2;
        // Full again: the line was lowered by SetVolume while no voices existed, and loading them
        // has to undo that.
        EXPECT_EQ(audio().line(AudioLine::Wave)->volume(), 65535) << c.volume;
        EXPECT_EQ(sound.GetVolume(), c.volume);
    }
}

TEST_F(SoundTest, LoadingAnIdAgainReplacesItsEffect) {
    WriteFile("wav/other.wav", ToneWav(200, 22050, 1, 8000));
    OSound sound;
    LoadSounds(sound, nullptr);
    ASSERT_TRUE(sound.Load(SoundEffect::Click, "wav/other.wav"));
    // The old click voice is freed when the new one is made, so the total stays at two instead of
    // growing to three.
    EXPECT_EQ(audio().liveVoices(), 2);
    EXPECT_FALSE(audio().voiceExists(kClickVoice));
    sound.Play(SoundEffect::Click, false);
    EXPECT_EQ(audio().voiceStarts(2), (std::vector<std::uint32_t>{0}));
    // The new file lasts 200 ms, which is 4410 frames of two bytes, so this is the new effect and
    // not the old one.
    EXPECT_EQ(audio().voiceBytes(2), 4410u * 2);
}

TEST_F(SoundTest, AMissingFileLeavesTheIdUnloaded) {
    OSound sound;
    EXPECT_FALSE(sound.Load(SoundEffect::Click, "wav/none.wav"));
    std::filesystem::create_directories("wav/folder.wav");
    // The path exists, but a folder cannot be loaded as an effect.
    EXPECT_FALSE(sound.Load(SoundEffect::Cascade, "wav/folder.wav"));
    sound.Play(SoundEffect::Click, false);
    sound.Play(SoundEffect::Cascade, false);
    EXPECT_TRUE(audio().memoryPlays().empty());
}

TEST_F(SoundTest, BadWavFilesNeverPlay) {
    const Bytes good = ToneWav(100, 22050, 1, 8000);
    Bytes wrongId = good;
    // Byte 8 is where the form type WAVE stands.
    std::memcpy(&wrongId[8], "WAVF", 4);
    Bytes extraChunk = good;
    const Bytes fact{'f', 'a', 'c', 't', 4, 0, 0, 0, 0, 0, 0, 0};
    // Goes in between the format chunk, which ends at byte 36, and the data chunk, which is then
    // no longer where the fixed 44-byte layout has it.
    extraChunk.insert(extraChunk.begin() + 36, fact.begin(), fact.end());
    Bytes pastTheEnd = good;
    // The data chunk's length now promises one byte more than the file holds.
    pastTheEnd.resize(good.size() - 1);
    WriteFile("bad/wrong-id.wav", wrongId);
    WriteFile("bad/extra-chunk.wav", extraChunk);
    WriteFile("bad/past-the-end.wav", pastTheEnd);
    WriteFile("bad/empty.wav", {});

    for (const char* path :
         {"bad/wrong-id.wav", "bad/extra-chunk.wav", "bad/past-the-end.wav", "bad/empty.wav"}) {
        OSound memory;
        // Loading succeeds even for these files, the empty one included, so the refusal shows only
        // when the effect is to be played.
        ASSERT_TRUE(memory.Load(SoundEffect::Click, path)) << path;
        memory.Play(SoundEffect::Click, false);
        OSound voices;
        LoadSounds(voices, nullptr);
        voices.Load(SoundEffect::Cascade, path);
        voices.Play(SoundEffect::Cascade, false);
        EXPECT_TRUE(audio().memoryPlays().empty()) << path;
        // LoadSounds made two voices. Loading the bad file freed the cascade's and made no new
        // one, so only the click's is left.
        EXPECT_EQ(audio().liveVoices(), 1) << path;
    }
}

TEST_F(SoundTest, FileOverTheCapIsRefusedWithoutBeingRead) {
    // Covers both ways a file gets in: making voice data straight from a path, and Load for
    // playback from memory.
    for (const bool voices : {false, true}) {
        const auto reads =
            test_support::ReadOversizedFiles(WavHeader::kMaxFileBytes, [&](const char* path) {
                OSound sound;
                if (voices)
                    return sound.CreateSoundData(path, &audio()) != nullptr;
                return sound.Load(SoundEffect::Click, path);
            });
        for (const auto& read : reads) {
            ASSERT_TRUE(read.outcome.finished) << read.file;
            EXPECT_FALSE(read.outcome.result) << read.file << ", voices " << voices;
            EXPECT_TRUE(test_support::TookLittleMemory(read))
                << read.file << ": " << read.extraBytes;
        }
    }
}

TEST_F(SoundTest, NoDeviceLeavesEffectsSilent) {
    audio().setDeviceAvailable(false);
    OSound sound;
    EXPECT_FALSE(sound.SetMode(nullptr, SoundMode::DirectSound));
    LoadSounds(sound, nullptr);
    sound.SetVolume(1000);
    sound.Play(SoundEffect::Click, false);
    EXPECT_EQ(audio().liveVoices(), 0);
    // Without a device the effects do not fall back to memory playback either.
    EXPECT_TRUE(audio().memoryPlays().empty());
    // The volume is remembered although nothing could apply it.
    EXPECT_EQ(sound.GetVolume(), 1000);
}

TEST_F(SoundTest, LeavingVoiceModeFreesTheVoicesButKeepsTheEffects) {
    OSound sound;
    LoadSounds(sound, nullptr);
    EXPECT_TRUE(sound.SetMode(nullptr, SoundMode::MemoryPlayback));
    EXPECT_EQ(audio().liveVoices(), 0);
    sound.Play(SoundEffect::Click, false);
    // The effect is not loaded again before this, so its data must have outlived the voice.
    EXPECT_EQ(audio().memoryPlays().size(), 1u);
}

TEST(SoundData, ReadFillsWhatIsPastTheSamplesWithSilence) {
    test_support::TempFolder folder;
    WriteFile("eight.wav", MakeWav(1, 8000, 8, Bytes(10, 0x33)));
    WriteFile("sixteen.wav", MakeWav(1, 8000, 16, Bytes(10, 0x33)));
    struct Case {
        const char* path;
        std::uint8_t silence;
    };
    // Silence is the middle of the sample range: 0x80 for unsigned 8-bit samples, 0 for signed
    // 16-bit ones.
    for (const Case& c : {Case{"eight.wav", 0x80}, Case{"sixteen.wav", 0}}) {
        OSoundData data(nullptr);
        ASSERT_TRUE(data.MapFile(c.path));
        EXPECT_EQ(data.GetDataSize(), 10u);
        std::uint8_t out[16];
        // A filler that is neither sample nor silence, so a byte that Read left alone would show
        // up.
        std::memset(out, 0x55, sizeof out);
        EXPECT_EQ(data.Read(out, 4), 4);
        // Four of the ten bytes are gone, so six are left. Read returns that count, not the 16
        // asked for, and fills the other ten with silence.
        EXPECT_EQ(data.Read(out, 16), 6);
        EXPECT_EQ(Bytes(out, out + 6), Bytes(6, 0x33)) << c.path;
        EXPECT_EQ(Bytes(out + 6, out + 16), Bytes(10, c.silence)) << c.path;
        // At the end Read returns 0 until Rewind goes back to the first sample.
        EXPECT_EQ(data.Read(out, 16), 0);
        data.Rewind();
        EXPECT_EQ(data.Read(out, 16), 10);
        data.UnmapFile();
        EXPECT_EQ(data.GetDataSize(), 0u);
        // After unmapping there is nothing to read, and asking is still allowed.
        EXPECT_EQ(data.Read(out, 16), 0);
    }
}

} // namespace

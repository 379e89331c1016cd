#include "SoundFixtures.h"
#include "sound/OMusic.h"
#include "sound/OSound.h"
#include "sound/OVolumeOut.h"

#include <gtest/gtest.h>

namespace {

using platform::AudioLine;

class VolumeOutTest : public soundtest::HeadlessSoundTest {};

// The speakers line is unavailable without any setup, unlike the synthesizer. The line staying on
// shows that Mute stopped short of the device.
TEST_F(VolumeOutTest, AMissingLineIsUnavailableAndIgnoresEveryCall) {
    audio().setLineAvailable(AudioLine::Synthesizer, false);
    OVolumeOut synth(VolumeLine::Synthesizer);
    OVolumeOut speakers(VolumeLine::Speakers);
    for (OVolumeOut* line : {&synth, &speakers}) {
        EXPECT_FALSE(line->IsAvailable());
        EXPECT_EQ(line->GetVolume(), -1);
        EXPECT_EQ(line->GetMin(), -1);
        EXPECT_EQ(line->GetMax(), -1);
        EXPECT_EQ(line->GetSteps(), -1);
        line->SetVolume(30000);
        line->Mute();
    }
    EXPECT_TRUE(audio().lineSets(AudioLine::Synthesizer).empty());
    EXPECT_TRUE(audio().lineOn(AudioLine::Synthesizer));
}

TEST_F(VolumeOutTest, SetVolumeTakesOnlyValuesInsideTheLineRange) {
    OVolumeOut wave(VolumeLine::WaveOut);
    ASSERT_TRUE(wave.IsAvailable());
    EXPECT_EQ(wave.GetMin(), 0);
    EXPECT_EQ(wave.GetMax(), 65535);
    // Both values lie above the range: 65536 by one, and -1 because it turns into 4294967295 as
    // unsigned. Neither shows up in lineSets, while both ends of the range do.
    wave.SetVolume(65536);
    wave.SetVolume(static_cast<unsigned>(-1));
    wave.SetVolume(0);
    wave.SetVolume(65535);
    EXPECT_EQ(audio().lineSets(AudioLine::Wave), (std::vector<int>{0, 65535}));
    EXPECT_EQ(wave.GetVolume(), 65535);
}

TEST_F(VolumeOutTest, ANarrowRangeIsComparedAsUnsigned) {
    audio().setLineRange(AudioLine::Wave, 100, 200);
    OVolumeOut wave(VolumeLine::WaveOut);
    for (unsigned value : {99u, 201u, 150u, 100u, 200u})
        wave.SetVolume(value);
    EXPECT_EQ(audio().lineSets(AudioLine::Wave), (std::vector<int>{150, 100, 200}));
    // Both ends count as steps: 200 - 100 + 1 = 101.
    EXPECT_EQ(wave.GetSteps(), 101);
}

TEST_F(VolumeOutTest, MuteAndUnmuteSwitchTheLine) {
    OVolumeOut synth(VolumeLine::Synthesizer);
    synth.Mute();
    EXPECT_FALSE(audio().lineOn(AudioLine::Synthesizer));
    synth.Unmute();
    EXPECT_TRUE(audio().lineOn(AudioLine::Synthesizer));
}

int g_heardVolume;
int g_heardUser;
int g_heardCount;

void hear(int volume, int user) {
    g_heardVolume = volume;
    g_heardUser = user;
    ++g_heardCount;
}

TEST_F(VolumeOutTest, OnlyTheLastBuiltLineHearsItsOwnChanges) {
    g_heardCount = 0;
    OVolumeOut wave(VolumeLine::WaveOut);
    auto synth = std::make_unique<OVolumeOut>(VolumeLine::Synthesizer);
    wave.SetChangeCallback(hear, 1);
    synth->SetChangeCallback(hear, 2);

    audio().changeLineFromOutside(AudioLine::Wave, 5);
    EXPECT_EQ(g_heardCount, 0);
    audio().changeLineFromOutside(AudioLine::Synthesizer, 777);
    EXPECT_EQ(g_heardCount, 1);
    EXPECT_EQ(g_heardVolume, 777);
    EXPECT_EQ(g_heardUser, 2);

    // Destroying the listening line does not hand the callback back to wave, so neither change
    // raises the count.
    synth.reset();
    audio().changeLineFromOutside(AudioLine::Synthesizer, 778);
    audio().changeLineFromOutside(AudioLine::Wave, 6);
    EXPECT_EQ(g_heardCount, 1);
}

TEST_F(VolumeOutTest, OwnersRestoreTheVolumeTheyFound) {
    audio().setLineValue(AudioLine::Wave, 1234);
    audio().setLineValue(AudioLine::Synthesizer, 4321);
    {
        OSound sound;
        OMusic music;
        sound.SetVolume(60000);
        music.SetVolume(50000);
        EXPECT_EQ(sound.GetVolume(), 60000);
        EXPECT_EQ(music.synthVolume.GetVolume(), 50000);
    }
    // The second entry of each list is written when the block ends and the owners are destroyed.
    EXPECT_EQ(audio().lineSets(AudioLine::Wave), (std::vector<int>{60000, 1234}));
    EXPECT_EQ(audio().lineSets(AudioLine::Synthesizer), (std::vector<int>{50000, 4321}));
}

// The -1 read from a missing line must not be written back as if it were a volume.
TEST_F(VolumeOutTest, AnOwnerThatFoundNoLineRestoresNothing) {
    audio().setLineAvailable(AudioLine::Wave, false);
    audio().setLineAvailable(AudioLine::Synthesizer, false);
    {
        OSound sound;
        OMusic music;
        sound.SetVolume(60000);
        EXPECT_EQ(sound.GetVolume(), -1);
    }
    EXPECT_TRUE(audio().lineSets(AudioLine::Wave).empty());
    EXPECT_TRUE(audio().lineSets(AudioLine::Synthesizer).empty());
}

} // namespace

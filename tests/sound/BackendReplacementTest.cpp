// Installing new backends while sound objects exist: every object keeps the
// backend it was built on, which stays valid until the last one lets go, and
// the new backend hears nothing from them. Run under the sanitizers, this is
// the proof that nothing holds a freed backend.
#include "SoundFixtures.h"
#include "platform/Audio.h"
#include "sound/OMusic.h"
#include "sound/OSound.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace std::chrono_literals;
using platform::AudioLine;
using Log = std::vector<std::string>;

constexpr auto kDeadline = 20s;

class BackendReplacementTest : public soundtest::HeadlessSoundTest {
protected:
    BackendReplacementTest() {
        soundtest::WriteFile("wav/i0.wav", soundtest::ToneWav(100, 22050, 1, 8000));
        soundtest::WriteFile("wav/i1.wav", soundtest::ToneWav(500, 22050, 1, 8000));
        soundtest::WriteFile("music/a.mid", soundtest::NoteMidi(200));
    }
};

TEST_F(BackendReplacementTest, SoundObjectsKeepPlayingOnTheBackendTheyWereBuiltOn) {
    // Held here too, so the test can read the backend after the objects let go of it.
    const std::shared_ptr<platform::Audio> held = platform::holdAudio();
    platform::HeadlessAudio& built = audio();
    platform::HeadlessSequencer& builtSequencer = sequencer();
    auto voices = std::make_unique<OSound>();
    LoadSounds(*voices, nullptr);
    auto memory = std::make_unique<OSound>();
    ASSERT_TRUE(memory->Load(SoundEffect::Click, "wav/i0.wav"));
    auto music = std::make_unique<OMusic>();
    ASSERT_TRUE(music->AddTrack(0, "music/a.mid"));

    const auto replacement = platform::HeadlessPlatform::install();

    voices->Play(SoundEffect::Cascade, true);
    voices->SetVolume(1000);
    memory->Play(SoundEffect::Click, true);
    memory->SetVolume(2000);
    music->SetVolume(3000);
    music->Play(0);
    EXPECT_TRUE(builtSequencer.waitForLog(
        [](const Log& log) { return !log.empty() && log.back() == "play"; }, kDeadline));

    EXPECT_EQ(built.voiceStarts(1).size(), 1u);
    EXPECT_EQ(built.memoryPlays().size(), 1u);
    EXPECT_EQ(built.lineSets(AudioLine::Wave).back(), 2000);
    EXPECT_EQ(built.lineSets(AudioLine::Synthesizer).back(), 3000);
    EXPECT_EQ(replacement.audio.liveVoices(), 0);
    EXPECT_TRUE(replacement.audio.memoryPlays().empty());
    EXPECT_TRUE(replacement.audio.lineSets(AudioLine::Wave).empty());
    EXPECT_TRUE(replacement.sequencer.log().empty());

    // Torn down after the replacement: voices are destroyed and lines put back on the
    // backend that made them.
    voices.reset();
    memory.reset();
    music.reset();
    EXPECT_EQ(built.liveVoices(), 0);
    EXPECT_TRUE(replacement.audio.lineSets(AudioLine::Wave).empty());
}

TEST_F(BackendReplacementTest, ANewSoundObjectUsesTheNewBackend) {
    OSound before;
    LoadSounds(before, nullptr);
    const auto replacement = platform::HeadlessPlatform::install();
    OSound after;
    LoadSounds(after, nullptr);
    after.Play(SoundEffect::Click, true);
    EXPECT_EQ(replacement.audio.voiceStarts(0).size(), 1u);
    EXPECT_TRUE(audio().voiceStarts(0).empty());
}

} // namespace

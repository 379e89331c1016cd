// Sound as a player hears it, judged on the real program's own mix: SDL's disk
// audio driver writes every sample the mixer makes to a file, which the tests
// read back.
//
// - An effect volume stored in the player-data file sounds, after a restart,
//   where the volume rule puts it (hundredths of a decibel from -3000 at 0 to 0
//   at 65535), measured as the click's peak against the click file's own.
// - At the default volumes each tune sits 8 to 12 LU under the cascade effect
//   (EBU R128, ffmpeg's ebur128), the tunes within 2 LU of each other, and music
//   and an effect together stay under full scale.
// - Stopping the music (F1) fades it out: no step to silence larger than the
//   music's own, and the last milliseconds far quieter than the music was.
//
// The tune runs make the mix about twenty times faster than it would play, so a
// whole tune takes a few seconds.

#include "GameLayout.h"
#include "GameWindow.h"
#include "Loudness.h"
#include "MixCapture.h"
#include "game/GameScreenSupport.h"
#include "sound/WavHeader.h"
#include "store/OConfig.h"
#include "support/AppHarness.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::GameRun;
using e2e::MixCapture;
using e2e::SilenceFrom;
using e2e::SoundFrom;
using gametest::ScratchGameDir;
using Samples = std::vector<std::int16_t>;

constexpr char kMixFile[] = "mix.raw";
constexpr std::size_t kNone = MixCapture::kNone;

// The 16-bit samples of one of the game's mono effect files, as the mixer plays it
// at full volume: the same sample on both channels.
Samples EffectInStereo(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    const auto header = ReadWavHeader(bytes.data(), bytes.size());
    if (!header || header->channels != 1 || header->bitsPerSample != 16 ||
        header->samplesPerSecond != MixCapture::kRate)
        return {};
    Samples stereo;
    for (std::size_t i = 0; i + 1 < header->dataSize; i += 2) {
        std::int16_t sample = 0;
        std::memcpy(&sample, bytes.data() + WavHeader::kSize + i, 2);
        stereo.insert(stereo.end(), {sample, sample});
    }
    return stereo;
}

class SoundE2E : public e2e::XvfbTest {
protected:
    // The game started on the folder with its mix going to the capture, through the
    // intro to the game window.
    void StartToGame(const ScratchGameDir& dir, MixCapture& mix, bool fast) {
        run = std::make_unique<GameRun>(dir.path(), mix.Environment(fast));
        ASSERT_TRUE(run->ShowsIntro()) << run->Errors();
        ASSERT_TRUE(run->EntersGame()) << run->Errors();
    }

    std::unique_ptr<GameRun> run;
};

TEST_F(SoundE2E, AStoredEffectVolumeSoundsWhereTheVolumeRulePutsIt) {
    struct Case {
        int volume;
        double decibels; // under the click file's own peak
    };
    for (const Case& c : {Case{32767, -15.0}, Case{16383, -22.5}, Case{0, -30.0}}) {
        SCOPED_TRACE(c.volume);
        ScratchGameDir dir;
        OConfig data = gametest::PlayerDataStore();
        data.SetInt("Game.Options.SoundVolume", c.volume);
        data.SetInt("Game.Options.Music", 0);
        gametest::WritePlayerData(data);
        const Samples click = EffectInStereo(dir.path() / "wav/i0.wav");
        ASSERT_FALSE(click.empty());
        MixCapture mix(dir.path() / kMixFile);
        StartToGame(dir, mix, false);

        // The options button clicks; the whole click is in once a tenth of a second
        // of the mix has followed its start.
        ASSERT_TRUE(e2e::Click(layout->options));
        std::size_t start = kNone;
        ASSERT_TRUE(mix.WaitFor(
            [&](const Samples& samples) {
                start = SoundFrom(samples, 0);
                return start != kNone && samples.size() > start + MixCapture::Samples(100ms);
            },
            30s))
            << "no click was heard";
        ASSERT_TRUE(run->Quits()) << run->Errors();

        const double heard = e2e::Peak(mix.Samples(), start, mix.Samples().size());
        const double own = e2e::Peak(click, 0, click.size());
        EXPECT_NEAR(20 * std::log10(heard / own), c.decibels, 0.5);
    }
}

TEST_F(SoundE2E, EachTuneSitsUnderTheEffectsAndFadesOutWhenStopped) {
    const Samples cascade = EffectInStereo(gametest::GameDir() / "wav/i1.wav");
    ASSERT_FALSE(cascade.empty());
    const auto effect = e2e::MeasureLoudness(cascade, fs::current_path());
    ASSERT_TRUE(effect) << "ffmpeg could not measure the cascade effect";
    const int effectPeak = e2e::Peak(cascade, 0, cascade.size());

    std::vector<double> tunes;
    for (const char* tune : {"cascade.mid", "lanterns.mid", "moss.mid"}) {
        SCOPED_TRACE(tune);
        ScratchGameDir dir;
        for (const auto& entry : fs::directory_iterator(dir.path() / "music")) {
            if (entry.path().filename() != tune)
                fs::remove(entry.path());
        }
        MixCapture mix(dir.path() / kMixFile);
        StartToGame(dir, mix, true);

        // The whole tune, up to the silence after its end; the worker then plays it
        // again, and F1 stops it a while into that.
        std::size_t start = kNone;
        std::size_t end = kNone;
        ASSERT_TRUE(mix.WaitFor([&](const Samples& samples) {
            start = SoundFrom(samples, 0);
            end = start == kNone ? kNone : SilenceFrom(samples, start, MixCapture::Samples(500ms));
            return end != kNone;
        })) << "the tune did not end";
        std::size_t again = kNone;
        ASSERT_TRUE(mix.WaitFor([&](const Samples& samples) {
            again = SoundFrom(samples, end);
            return again != kNone && samples.size() > again + MixCapture::Samples(1500ms);
        })) << "the tune was not played again";
        ASSERT_TRUE(xvfb::xdotool({"key", "F1"}));
        std::size_t stopped = kNone;
        ASSERT_TRUE(mix.WaitFor([&](const Samples& samples) {
            stopped = SilenceFrom(samples, again, MixCapture::Samples(500ms));
            return stopped != kNone;
        })) << "F1 did not stop the music";
        ASSERT_TRUE(run->Quits()) << run->Errors();
        const Samples& samples = mix.Samples();

        const Samples played(samples.begin() + static_cast<std::ptrdiff_t>(start),
                             samples.begin() + static_cast<std::ptrdiff_t>(end));
        const auto loudness = e2e::MeasureLoudness(played, dir.path());
        ASSERT_TRUE(loudness) << "ffmpeg could not measure the tune";
        const double under = effect->maxMomentary - loudness->integrated;
        const double rms = e2e::Dbfs(e2e::Rms(played, 0, played.size()));
        const int peak = e2e::Peak(played, 0, played.size());
        EXPECT_GE(under, 8.0) << loudness->integrated << " LUFS";
        EXPECT_LE(under, 12.0) << loudness->integrated << " LUFS";
        EXPECT_GE(rms, -34.0);
        EXPECT_LE(rms, -27.0);
        EXPECT_LT(peak + effectPeak, 32767) << "music and an effect together clip";
        tunes.push_back(loudness->integrated);

        // The stop may not step further from one sample to the next than the tune itself
        // does; the fade takes 80 ms, under a tenth of a second.
        const std::size_t fade = stopped - std::min(stopped - again, MixCapture::Samples(100ms));
        const std::size_t before = fade - std::min(fade - again, MixCapture::Samples(1000ms));
        const int stopStep = e2e::MaxStep(samples, fade, stopped + MixCapture::kChannels);
        EXPECT_LE(stopStep, e2e::MaxStep(played, 0, played.size()));
        const double musicLevel = e2e::Rms(samples, before, fade);
        const double lastLevel = e2e::Rms(samples, stopped - MixCapture::Samples(5ms), stopped);
        EXPECT_LT(lastLevel, musicLevel / 4) << "the music was cut off, not faded";
    }
    ASSERT_EQ(tunes.size(), 3u);
    const auto [quietest, loudest] = std::minmax_element(tunes.begin(), tunes.end());
    EXPECT_LE(*loudest - *quietest, 2.0) << "the tunes differ in loudness";
}

} // namespace

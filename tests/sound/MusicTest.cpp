/*
 * Drives OMusic against a headless sequencer that logs the commands it gets, and compares that log
 * with what was asked for. Requests are carried out by a worker thread, so the tests go through
 * next(), which waits for a number of new commands and remembers how far the log has been read. To
 * test requests that overlap, a test holds the sequencer inside open, makes its calls while the
 * worker is stuck there, and then releases it.
 */
#include "SoundFixtures.h"
#include "platform/Random.h"
#include "sound/MusicHandOver.h"
#include "sound/OMusic.h"

#include <algorithm>
#include <future>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using platform::HeadlessSequencer;
using Log = std::vector<std::string>;

// Long enough for a loaded machine; the worker answers in a few milliseconds or, for the
// follow-on track, one status poll.
constexpr auto kDeadline = 20s;

class MusicTest : public soundtest::HeadlessSoundTest {
protected:
    MusicTest() {
        for (const char* name : {"a", "b", "c"})
            soundtest::WriteFile(std::string("music/") + name + ".mid", soundtest::NoteMidi(500));
    }

    // Waits until the log holds count more commands than before, and returns them.
    Log next(std::size_t count) {
        // Counts from seen_, so commands have to be taken in order: one that a test leaves unread
        // turns up at the front of the next call's result.
        const std::size_t wanted = seen_ + count;
        EXPECT_TRUE(
            sequencer().waitForLog([&](const Log& log) { return log.size() >= wanted; }, kDeadline))
            << "the worker did not answer";
        Log log = sequencer().log();
        // More than count commands may have arrived by now. They are all returned, so a surplus
        // command makes the caller's comparison fail. The min keeps the start inside the log
        // should it be shorter than before.
        Log fresh(log.begin() + static_cast<long>(std::min(seen_, log.size())), log.end());
        seen_ = log.size();
        return fresh;
    }

    std::size_t seen_ = 0;
};

// The three commands of one started track. The close comes first even when nothing was open.
Log playing(const std::string& path) {
    return {"close", "open " + path, "play"};
}

// The game's waits but for the one a test would sit out: the worker's look
// at the track, shutdown's wait for a stuck worker, or a playlist change's.
MusicWaits QuickStatusPoll() {
    MusicWaits waits;
    waits.statusPoll = 20ms;
    return waits;
}

MusicWaits QuickQuit() {
    MusicWaits waits;
    waits.quit = 100ms;
    return waits;
}

MusicWaits QuickHandOver() {
    MusicWaits waits;
    waits.handOver = 500ms;
    return waits;
}

TEST_F(MusicTest, PlaysTheTrackAskedFor) {
    OMusic music;
    EXPECT_TRUE(music.AddTrack(0, "music/a.mid"));
    EXPECT_TRUE(music.AddTrack(1, "music/b.mid"));
    music.Play(1);
    EXPECT_TRUE(music.playing);
    // Waiting here lets the worker finish the play before Stop is called. Without it the stop
    // could replace a play that was still waiting, and the log would differ from run to run.
    EXPECT_EQ(next(3), playing("music/b.mid"));
    music.Stop();
    EXPECT_FALSE(music.playing);
    EXPECT_EQ(next(1), Log{"close"});
}

TEST_F(MusicTest, TracksAreAddedReplacedAndRemoved) {
    OMusic music;
    EXPECT_FALSE(music.AddTrack(0, "music/none.mid"));
    music.AddTrack(0, "music/a.mid");
    music.AddTrack(1, "music/b.mid");
    music.AddTrack(1, "music/c.mid");
    music.Play(1);
    EXPECT_EQ(next(3), playing("music/c.mid"));

    music.RemoveTrack(1);
    music.Play(1);
    // Id 1 is now empty, so playing it only closes what was playing. No open follows.
    EXPECT_EQ(next(1), Log{"close"});
    music.Play(0);
    EXPECT_EQ(next(3), playing("music/a.mid"));

    // An id of -1 empties the whole playlist. With b.mid then added alone, the random pick has one
    // possible outcome and can be compared exactly.
    music.RemoveTrack(-1);
    music.AddTrack(0, "music/b.mid");
    for (int i = 0; i < 5; ++i) {
        music.Play(RandomTrack);
        EXPECT_EQ(next(3), playing("music/b.mid"));
    }
    music.RemoveTrack(-1);
    music.Play(RandomTrack);
    EXPECT_EQ(next(1), Log{"close"});
}

// A tune cut short never reaches the playlist, so the worker never starts a
// track that would end at once; the others play in its place.
TEST_F(MusicTest, ATuneThatDoesNotHoldTogetherIsRefusedWhenAdded) {
    const auto whole = soundtest::NoteMidi(500);
    soundtest::WriteFile("music/b.mid", {whole.begin(), whole.end() - 5});
    OMusic music;
    EXPECT_FALSE(music.AddTrack(1, "music/b.mid"));
    LoadMusicPlaylist(music, false);
    // Takes the close that loading a playlist sends, so that the next count starts at Play.
    next(1);
    music.Play(1);
    // The refused tune leaves id 1 unused; c.mid does not move up into its place.
    EXPECT_EQ(next(1), Log{"close"});
    for (int i = 0; i < 6; ++i) {
        music.Play(RandomTrack);
        const Log started = next(3);
        EXPECT_NE(started[1], "open music/b.mid");
    }
}

TEST(PickRandomTrack, TakesTheEntryAtRandModCountInIdOrder) {
    const std::map<int, std::string> playlist{{9, "c"}, {2, "a"}, {5, "b"}};
    const int ids[] = {2, 5, 9};
    for (unsigned seed : {1u, 7u, 12345u}) {
        platform::srand(seed);
        // The map's order is 2, 5, 9, so a remainder of 1 means id 5. Seeding again with the same
        // value gives PickRandomTrack the very number drawn here.
        const int expected = ids[platform::rand() % 3];
        platform::srand(seed);
        EXPECT_EQ(PickRandomTrack(playlist), expected) << seed;
    }
    EXPECT_FALSE(PickRandomTrack({}));
}

TEST_F(MusicTest, ATrackThatEndsIsFollowedByARandomOne) {
    OMusic music(QuickStatusPoll());
    music.AddTrack(0, "music/a.mid");
    music.Play(0);
    next(3);
    sequencer().endTrack();
    // The playlist holds one track, so the random successor can only be the same one again.
    EXPECT_EQ(next(3), playing("music/a.mid"));
}

TEST_F(MusicTest, APausedOrStoppedTrackIsLeftAlone) {
    OMusic music(QuickStatusPoll());
    music.AddTrack(0, "music/a.mid");
    music.Play(0);
    next(3);
    sequencer().pauseTrack();
    const int queries = sequencer().statusQueries();
    // Waits for two more queries, not one, so that the worker has had time to act on an answer
    // given after the pause.
    ASSERT_TRUE(sequencer().waitForStatusQueries(queries + 2, kDeadline));
    music.Stop();
    next(1);
    sequencer().endTrack();
    const int stoppedQueries = sequencer().statusQueries();
    ASSERT_TRUE(sequencer().waitForStatusQueries(stoppedQueries + 2, kDeadline));
    // The worker goes on asking for the status after a stop, but seeing the track ended must not
    // start another: the log still ends where next(1) left it.
    EXPECT_EQ(sequencer().log().size(), seen_);
}

// Music turned off and on again (or on and off) while the worker is busy:
// what was asked last is what plays, and a command asked twice runs once.
TEST_F(MusicTest, OfAStopAndAPlayWaitingTogetherTheLaterIsTaken) {
    OMusic music;
    music.AddTrack(0, "music/a.mid");
    music.AddTrack(1, "music/b.mid");
    sequencer().hold(HeadlessSequencer::Call::Open);
    music.Play(0);
    // The worker must have taken Play(0) before the other requests are made, or they would replace
    // it and a.mid would never be opened.
    ASSERT_TRUE(sequencer().waitUntilHeld(kDeadline));
    music.Stop();
    music.Play(1);
    music.Play(1);
    sequencer().release();
    // The held track still gets its play, since its command was already under way. The stop leaves
    // no trace: had it run too, there would be a seventh command, one more close.
    EXPECT_EQ(next(6),
              (Log{"close", "open music/a.mid", "play", "close", "open music/b.mid", "play"}));
    EXPECT_TRUE(music.playing);

    sequencer().hold(HeadlessSequencer::Call::Open);
    music.Play(0);
    ASSERT_TRUE(sequencer().waitUntilHeld(kDeadline));
    music.Play(1);
    music.Stop();
    music.Stop();
    sequencer().release();
    EXPECT_EQ(next(4), (Log{"close", "open music/a.mid", "play", "close"}));
    EXPECT_FALSE(music.playing);
    // Nothing else was waiting.
    music.Play(0);
    EXPECT_EQ(next(3), playing("music/a.mid"));
}

TEST_F(MusicTest, APlaylistChangeWaitsForABusyWorker) {
    OMusic music;
    music.AddTrack(0, "music/a.mid");
    sequencer().hold(HeadlessSequencer::Call::Open);
    music.Play(0);
    ASSERT_TRUE(sequencer().waitUntilHeld(kDeadline));
    // AddTrack blocks while the worker is held, so it runs on a thread of its own and this one
    // stays free to release the worker.
    auto added = std::async(std::launch::async, [&] { return music.AddTrack(1, "music/c.mid"); });
    EXPECT_EQ(added.wait_for(100ms), std::future_status::timeout);
    sequencer().release();
    EXPECT_TRUE(added.get());
    next(3);
    music.Play(1);
    EXPECT_EQ(next(3), playing("music/c.mid"));
}

TEST_F(MusicTest, APlaylistChangeGivesUpOnAWorkerThatHangs) {
    OMusic music(QuickHandOver());
    music.AddTrack(0, "music/a.mid");
    sequencer().hold(HeadlessSequencer::Call::Open);
    music.Play(0);
    ASSERT_TRUE(sequencer().waitUntilHeld(kDeadline));
    // False means only that the wait ran out. The change stays handed over, and the worker takes
    // it once it is released, which is why track 1 plays further down.
    EXPECT_FALSE(music.AddTrack(1, "music/b.mid"));
    // The worker had not taken the first change, so this one is refused, not mixed in.
    EXPECT_FALSE(music.AddTrack(2, "music/c.mid"));
    sequencer().release();
    next(3);
    // The late change is taken before any other, so this waits for it.
    music.RemoveTrack(99);
    music.Play(1);
    EXPECT_EQ(next(3), playing("music/b.mid"));
    music.Play(2);
    // Track 2 was refused outright, so playing it finds nothing and only closes.
    EXPECT_EQ(next(1), Log{"close"});
}

TEST_F(MusicTest, ShutdownEndsInBoundedTimeWhenTheSequencerHangs) {
    auto music = std::make_unique<OMusic>(QuickQuit());
    music->AddTrack(0, "music/a.mid");
    sequencer().hold(HeadlessSequencer::Call::Open);
    music->Play(0);
    ASSERT_TRUE(sequencer().waitUntilHeld(kDeadline));

    // A weak pointer watches the state without keeping it alive, so it expires when the last real
    // owner lets go.
    std::weak_ptr<const MusicHandOver> state = music->HandOverState();
    auto destroyed = std::async(std::launch::async, [&] { music.reset(); });
    ASSERT_EQ(destroyed.wait_for(kDeadline), std::future_status::ready);
    EXPECT_FALSE(state.expired()) << "the worker still runs and still holds its state";

    sequencer().release();
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (!state.expired() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    // Once released, the stuck worker still closes the device before it drops the state, so no
    // track is left open.
    EXPECT_TRUE(state.expired());
    EXPECT_EQ(sequencer().log().back(), "close");
}

TEST_F(MusicTest, ShutdownClosesTheDeviceAndJoinsTheWorker) {
    std::weak_ptr<const MusicHandOver> state;
    {
        OMusic music;
        state = music.HandOverState();
        music.AddTrack(0, "music/a.mid");
        music.Play(0);
        next(3);
    }
    // Checked without any wait: the worker has let go of the state by the time the destructor
    // returns.
    EXPECT_TRUE(state.expired());
    EXPECT_EQ(sequencer().log().back(), "close");
}

TEST_F(MusicTest, ThePlaylistComesFromTheMusicFolderInNameOrder) {
    soundtest::WriteFile("music/notes.txt", {'x'});
    std::filesystem::create_directories("music/d.mid");
    OMusic music;
    LoadMusicPlaylist(music, false);
    EXPECT_FALSE(music.playing);
    music.Play(2);
    // The first close comes from loading with false, the other three commands from Play. Ids count
    // from 0 in name order, so 2 is c.mid.
    EXPECT_EQ(next(4), (Log{"close", "close", "open music/c.mid", "play"}));
    // Neither the text file nor the folder named d.mid got an id, so 3 is empty.
    music.Play(3);
    EXPECT_EQ(next(1), Log{"close"});

    LoadMusicPlaylist(music, true);
    EXPECT_TRUE(music.playing);
    const Log started = next(4);
    // Which track starts is random, so only the two ends of the four commands are compared.
    EXPECT_EQ(started.front(), "close");
    EXPECT_EQ(started.back(), "play");
}

TEST_F(MusicTest, AnEmptyOrMissingFolderPlaysNothing) {
    std::filesystem::remove_all("music");
    OMusic music;
    LoadMusicPlaylist(music, true);
    // One close comes from the loading and one from the random play that finds no track.
    EXPECT_EQ(next(2), (Log{"close", "close"}));
}

TEST_F(MusicTest, VolumeOutsideTheRangeBecomesTheDefault) {
    OMusic music;
    music.SetVolume(70000);
    EXPECT_EQ(music.synthVolume.GetVolume(), 0x8000);
    music.SetVolume(0);
    // Zero lies inside the range and must stay zero, not be taken for a missing value.
    EXPECT_EQ(music.synthVolume.GetVolume(), 0);
}

} // namespace

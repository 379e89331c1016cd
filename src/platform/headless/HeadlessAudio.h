#pragma once

// The test backend for sound. Nothing is heard: effect voices and memory sounds only
// remember when they started, and a sound counts as playing until the backend's own
// clock, which tests advance by hand, has passed its length. Volume lines keep their
// values and every change; their availability and range can be set, so the paths of a
// machine without a mixer can be tested. The scripted sequencer logs its commands,
// plays a track until the test ends it, and can be made to hang in any command.

#include "platform/Audio.h"
#include "platform/Sequencer.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class HeadlessAudio : public Audio {
public:
    HeadlessAudio();
    ~HeadlessAudio() override;
    HeadlessAudio(const HeadlessAudio&) = delete;
    HeadlessAudio& operator=(const HeadlessAudio&) = delete;

    MixerLine* line(AudioLine kind) override;
    bool openEffects() override;
    int createVoice(const PcmView& pcm) override;
    void destroyVoice(int voice) override;
    void setVoiceVolume(int voice, int centibels) override;
    void playVoice(int voice, bool restart) override;
    bool playMemory(const PcmView& pcm, bool restart) override;

    // Set up before the sound objects are built.
    void setDeviceAvailable(bool available) { deviceAvailable_ = available; }
    void setLineAvailable(AudioLine kind, bool available);
    void setLineRange(AudioLine kind, int minimum, int maximum);
    void setLineValue(AudioLine kind, int value);
    // A change made elsewhere in the system: the value changes and the listener hears it.
    void changeLineFromOutside(AudioLine kind, int value);

    void advanceMs(std::uint32_t ms) { nowMs_ += ms; }
    std::uint32_t nowMs() const { return nowMs_; }

    bool lineOn(AudioLine kind) const;
    // Every value given to the line's setVolume that it took, in order.
    std::vector<int> lineSets(AudioLine kind) const;

    int liveVoices() const;
    bool voiceExists(int voice) const;
    int voiceCentibels(int voice) const;
    std::size_t voiceBytes(int voice) const;
    // When each play of the voice started, by the backend clock.
    std::vector<std::uint32_t> voiceStarts(int voice) const;
    // Byte counts of the memory sounds that started, in order.
    std::vector<std::size_t> memoryPlays() const { return memoryPlays_; }
    bool anyPlaying() const;

private:
    class Line;
    struct Voice {
        std::size_t bytes = 0;
        std::uint32_t lengthMs = 0;
        int centibels = 0;
        std::vector<std::uint32_t> starts;
    };

    bool playing(const std::vector<std::uint32_t>& starts, std::uint32_t lengthMs) const;
    const Voice* findVoice(int voice) const;

    std::map<AudioLine, std::unique_ptr<Line>> lines_;
    bool deviceAvailable_ = true;
    bool deviceOpen_ = false;
    std::uint32_t nowMs_ = 0;
    std::vector<std::optional<Voice>> voices_;
    std::vector<std::size_t> memoryPlays_;
    std::vector<std::uint32_t> memoryStarts_;
    std::uint32_t memoryLengthMs_ = 0;
};

class HeadlessSequencer : public Sequencer {
public:
    enum class Call { Open, Play, Close, Mode };

    HeadlessSequencer() = default;
    HeadlessSequencer(const HeadlessSequencer&) = delete;
    HeadlessSequencer& operator=(const HeadlessSequencer&) = delete;

    bool open(const std::string& path) override;
    void play() override;
    void close() override;
    Mode mode() override;

    // Opening this path fails, as a damaged file would.
    void failPath(const std::string& path);
    // The next call of this kind blocks until release().
    void hold(Call call);
    // Polls until a call waits at the hold or the deadline passes.
    bool waitUntilHeld(std::chrono::milliseconds deadline) const;
    void release();

    // The track that plays has come to its end, or is paused.
    void endTrack();
    void pauseTrack();

    // The commands received so far: "open <path>", "play", "close". Status queries are
    // counted, not logged.
    std::vector<std::string> log() const;
    int statusQueries() const;
    // Polls until at least count status queries have come or the deadline passes.
    bool waitForStatusQueries(int count, std::chrono::milliseconds deadline) const;
    // Polls the log until the predicate holds or the deadline passes.
    bool waitForLog(const std::function<bool(const std::vector<std::string>&)>& predicate,
                    std::chrono::milliseconds deadline) const;

private:
    void enter(Call call, std::unique_lock<std::mutex>& guard);
    void record(std::string command);

    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    std::vector<std::string> log_;
    std::vector<std::string> failingPaths_;
    std::optional<Call> heldCall_;
    bool holdReached_ = false;
    int statusQueries_ = 0;
    bool open_ = false;
    Mode trackMode_ = Mode::Failed;
};

} // namespace platform

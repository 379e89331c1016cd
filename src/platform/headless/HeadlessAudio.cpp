/*
 * Stands in for the mixer, the sound device and the music player without making a sound: calls
 * change plain fields and lists that can be read back. Whether a sound is playing is worked out
 * from its last start, its length and the clock value nowMs_. Voices are numbered by their slot in
 * voices_, and an emptied slot is not used again. The sequencer guards its state with one mutex
 * and signals changed_, so one thread can wait for, or hold up, a call made on another.
 */
#include "platform/headless/HeadlessAudio.h"

#include <algorithm>

namespace platform {
namespace {

// Multiplies before dividing, in 64 bits, so that fractions of a second survive: 11025 bytes of
// 8-bit mono at 22050 samples per second give 500. A format with no channels, no rate or fewer
// than 8 bits gives 0, and a sound of length 0 never counts as playing.
std::uint32_t lengthMs(const PcmView& pcm) {
    const auto& format = pcm.format;
    const std::uint64_t bytesPerSecond = static_cast<std::uint64_t>(format.channels) *
                                         (format.bitsPerSample / 8) * format.samplesPerSecond;
    if (bytesPerSecond == 0)
        return 0;
    return static_cast<std::uint32_t>(pcm.size * std::uint64_t{1000} / bytesPerSecond);
}

} // namespace

// A mixer line that tells two kinds of change apart: setVolume is the program's own and is
// recorded in sets_, while change() alone is one from outside. Both reach the listener.
class HeadlessAudio::Line : public MixerLine {
public:
    int minimum() const override { return minimum_; }
    int maximum() const override { return maximum_; }
    int steps() const override { return maximum_ - minimum_ + 1; }
    int volume() const override { return value_; }

    void setVolume(int value) override {
        // Values out of range are dropped, not clamped: they are neither recorded nor reported.
        if (value < minimum_ || value > maximum_)
            return;
        sets_.push_back(value);
        change(value);
    }

    void setOn(bool on) override { on_ = on; }

    void setChangeListener(std::function<void(int)> listener) override {
        listener_ = std::move(listener);
    }

    void change(int value) {
        value_ = value;
        if (listener_)
            listener_(value_);
    }

    // Set up directly by HeadlessAudio, which owns the line.
    bool available_ = true;
    int minimum_ = VolumeMinimum;
    int maximum_ = VolumeMaximum;
    int value_ = VolumeMaximum;
    bool on_ = true;
    std::vector<int> sets_;

private:
    std::function<void(int)> listener_;
};

HeadlessAudio::HeadlessAudio() {
    lines_[AudioLine::Wave] = std::make_unique<Line>();
    lines_[AudioLine::Synthesizer] = std::make_unique<Line>();
}

HeadlessAudio::~HeadlessAudio() = default;

MixerLine* HeadlessAudio::line(AudioLine kind) {
    Line* found = lines_.at(kind).get();
    // An unavailable line is hidden as null but keeps its state for when it is made available
    // again.
    return found->available_ ? found : nullptr;
}

bool HeadlessAudio::openEffects() {
    deviceOpen_ = deviceAvailable_;
    return deviceOpen_;
}

int HeadlessAudio::createVoice(const PcmView& pcm) {
    if (!deviceOpen_ || pcm.size == 0)
        return -1;
    Voice voice;
    voice.bytes = pcm.size;
    voice.lengthMs = lengthMs(pcm);
    voices_.emplace_back(std::move(voice));
    // The number is the slot's index; destroyVoice only empties its slot, so the numbers of other
    // voices stay valid.
    return static_cast<int>(voices_.size()) - 1;
}

void HeadlessAudio::destroyVoice(int voice) {
    if (findVoice(voice))
        voices_[static_cast<std::size_t>(voice)].reset();
}

void HeadlessAudio::setVoiceVolume(int voice, int centibels) {
    if (findVoice(voice))
        voices_[static_cast<std::size_t>(voice)]->centibels = centibels;
}

void HeadlessAudio::playVoice(int voice, bool restart) {
    if (!findVoice(voice))
        return;
    Voice& found = *voices_[static_cast<std::size_t>(voice)];
    // Without restart, a voice still sounding goes on and no start is recorded; with it, each call
    // adds a start.
    if (!restart && playing(found.starts, found.lengthMs))
        return;
    found.starts.push_back(nowMs_);
}

bool HeadlessAudio::playMemory(const PcmView& pcm, bool restart) {
    // Going through openEffects also updates deviceOpen_, which later createVoice calls depend on.
    if (!openEffects() || pcm.size == 0)
        return false;
    // A sounding voice blocks the play too, not just an earlier sound from memory.
    if (!restart && anyPlaying())
        return false;
    memoryPlays_.push_back(pcm.size);
    memoryStarts_.push_back(nowMs_);
    // One length is enough, because only the latest start is tested against it.
    memoryLengthMs_ = lengthMs(pcm);
    return true;
}

void HeadlessAudio::setLineAvailable(AudioLine kind, bool available) {
    lines_.at(kind)->available_ = available;
}

void HeadlessAudio::setLineRange(AudioLine kind, int minimum, int maximum) {
    lines_.at(kind)->minimum_ = minimum;
    lines_.at(kind)->maximum_ = maximum;
}

void HeadlessAudio::setLineValue(AudioLine kind, int value) {
    // Unlike setVolume, this checks no range, records nothing and does not call the listener.
    lines_.at(kind)->value_ = value;
}

void HeadlessAudio::changeLineFromOutside(AudioLine kind, int value) {
    // Skips sets_, so lineSets shows only what came through setVolume.
    lines_.at(kind)->change(value);
}

bool HeadlessAudio::lineOn(AudioLine kind) const {
    return lines_.at(kind)->on_;
}

std::vector<int> HeadlessAudio::lineSets(AudioLine kind) const {
    return lines_.at(kind)->sets_;
}

int HeadlessAudio::liveVoices() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [](const auto& voice) { return voice.has_value(); }));
}

bool HeadlessAudio::voiceExists(int voice) const {
    return findVoice(voice) != nullptr;
}

int HeadlessAudio::voiceCentibels(int voice) const {
    const Voice* found = findVoice(voice);
    return found ? found->centibels : 0;
}

std::size_t HeadlessAudio::voiceBytes(int voice) const {
    const Voice* found = findVoice(voice);
    return found ? found->bytes : 0;
}

std::vector<std::uint32_t> HeadlessAudio::voiceStarts(int voice) const {
    const Voice* found = findVoice(voice);
    return found ? found->starts : std::vector<std::uint32_t>{};
}

bool HeadlessAudio::anyPlaying() const {
    if (playing(memoryStarts_, memoryLengthMs_))
        return true;
    return std::any_of(voices_.begin(), voices_.end(), [this](const auto& voice) {
        return voice && playing(voice->starts, voice->lengthMs);
    });
}

bool HeadlessAudio::playing(const std::vector<std::uint32_t>& starts,
                            std::uint32_t lengthMs) const {
    // Only the latest start counts, and the end is exclusive: a 100 ms sound started at 50 still
    // plays at 149 but not at 150.
    return !starts.empty() && nowMs_ - starts.back() < lengthMs;
}

// Null covers a negative number, one not handed out yet and a destroyed voice.
const HeadlessAudio::Voice* HeadlessAudio::findVoice(int voice) const {
    if (voice < 0 || static_cast<std::size_t>(voice) >= voices_.size())
        return nullptr;
    const auto& slot = voices_[static_cast<std::size_t>(voice)];
    return slot ? &*slot : nullptr;
}

bool HeadlessSequencer::open(const std::string& path) {
    std::unique_lock<std::mutex> guard(lock_);
    // A held call waits here, before it is logged or changes anything.
    enter(Call::Open, guard);
    record("open " + path);
    // A failing open is logged as well, and it leaves no track open, so mode() then answers
    // Failed.
    open_ = std::find(failingPaths_.begin(), failingPaths_.end(), path) == failingPaths_.end();
    trackMode_ = Mode::Stopped;
    return open_;
}

void HeadlessSequencer::play() {
    std::unique_lock<std::mutex> guard(lock_);
    enter(Call::Play, guard);
    record("play");
    if (open_)
        trackMode_ = Mode::Playing;
}

void HeadlessSequencer::close() {
    std::unique_lock<std::mutex> guard(lock_);
    enter(Call::Close, guard);
    record("close");
    open_ = false;
}

Sequencer::Mode HeadlessSequencer::mode() {
    std::unique_lock<std::mutex> guard(lock_);
    enter(Call::Mode, guard);
    // Counted after enter, so a held query does not count until it is released.
    ++statusQueries_;
    changed_.notify_all();
    return open_ ? trackMode_ : Mode::Failed;
}

void HeadlessSequencer::failPath(const std::string& path) {
    std::lock_guard<std::mutex> guard(lock_);
    failingPaths_.push_back(path);
}

void HeadlessSequencer::hold(Call call) {
    std::lock_guard<std::mutex> guard(lock_);
    heldCall_ = call;
    holdReached_ = false;
}

bool HeadlessSequencer::waitUntilHeld(std::chrono::milliseconds deadline) const {
    std::unique_lock<std::mutex> guard(lock_);
    return changed_.wait_for(guard, deadline, [&] { return holdReached_; });
}

void HeadlessSequencer::release() {
    std::lock_guard<std::mutex> guard(lock_);
    // With no held call, the condition in enter comes true, and the notification wakes the thread
    // blocked there.
    heldCall_.reset();
    changed_.notify_all();
}

void HeadlessSequencer::endTrack() {
    std::lock_guard<std::mutex> guard(lock_);
    // An open track stays open, so mode() answers Stopped rather than Failed.
    trackMode_ = Mode::Stopped;
}

void HeadlessSequencer::pauseTrack() {
    std::lock_guard<std::mutex> guard(lock_);
    trackMode_ = Mode::Paused;
}

std::vector<std::string> HeadlessSequencer::log() const {
    std::lock_guard<std::mutex> guard(lock_);
    return log_;
}

int HeadlessSequencer::statusQueries() const {
    std::lock_guard<std::mutex> guard(lock_);
    return statusQueries_;
}

bool HeadlessSequencer::waitForStatusQueries(int count, std::chrono::milliseconds deadline) const {
    std::unique_lock<std::mutex> guard(lock_);
    return changed_.wait_for(guard, deadline, [&] { return statusQueries_ >= count; });
}

bool HeadlessSequencer::waitForLog(
    const std::function<bool(const std::vector<std::string>&)>& predicate,
    std::chrono::milliseconds deadline) const {
    std::unique_lock<std::mutex> guard(lock_);
    // The predicate runs with lock_ held, so it must not call this object's locking methods.
    return changed_.wait_for(guard, deadline, [&] { return predicate(log_); });
}

// Blocks the calling thread for as long as its kind of call is held. The wait gives up the mutex,
// so other threads can still read the log or call release() meanwhile. holdReached_ is set before
// the notification, which is how waitUntilHeld learns that the call has arrived.
void HeadlessSequencer::enter(Call call, std::unique_lock<std::mutex>& guard) {
    if (heldCall_ != call)
        return;
    holdReached_ = true;
    changed_.notify_all();
    changed_.wait(guard, [&] { return heldCall_ != call; });
}

// The caller must hold lock_, as open, play and close do; the notification lets waitForLog test
// its predicate again.
void HeadlessSequencer::record(std::string command) {
    log_.push_back(std::move(command));
    changed_.notify_all();
}

} // namespace platform

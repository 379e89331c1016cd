/*
 * Ties an object to one line of the platform's audio mixer, passing volume and mute calls down to
 * it and its change notices up to a callback. The constructor takes hold of the mixer, then looks
 * for the line and caches its range; without a line it lets the mixer go and available stays
 * false. Notices travel through the file-wide g_volumeTarget, not through the object that
 * installed the listener.
 */
#include "sound/OVolumeOut.h"

#include "platform/Audio.h"

namespace {

// Only the instance built last hears of changes, as with a single notice window.
OVolumeOut* g_volumeTarget = nullptr;

platform::AudioLine platformLine(VolumeLine kind) {
    return kind == VolumeLine::WaveOut ? platform::AudioLine::Wave
                                       : platform::AudioLine::Synthesizer;
}

} // namespace

OVolumeOut::OVolumeOut(VolumeLine volumeLine) : kind(volumeLine) {
    mixerOpen = OpenMixer();
    if (!mixerOpen)
        return;
    g_volumeTarget = this;
    if (!FindVolumeControl()) {
        CloseMixer();
        g_volumeTarget = nullptr;
    }
}

OVolumeOut::~OVolumeOut() {
    if (mixerOpen)
        CloseMixer();
    g_volumeTarget = nullptr;
}

bool OVolumeOut::IsAvailable() {
    return available;
}

void OVolumeOut::Unmute() {
    SetLineOn(true);
}

void OVolumeOut::Mute() {
    SetLineOn(false);
}

int OVolumeOut::GetSteps() {
    return available ? steps : -1;
}

int OVolumeOut::GetMin() {
    return available ? minimum : -1;
}

int OVolumeOut::GetMax() {
    return available ? maximum : -1;
}

int OVolumeOut::GetVolume() {
    return available ? line->volume() : -1;
}

void OVolumeOut::SetVolume(unsigned volume) {
    // The -1 that GetVolume gives for an unavailable line arrives here as 4294967295, above any
    // maximum from 0 up, so handing it back changes nothing.
    if (!available || volume < static_cast<unsigned>(minimum) ||
        volume > static_cast<unsigned>(maximum))
        return;
    line->setVolume(static_cast<int>(volume));
}

void OVolumeOut::SetChangeCallback(ChangeCallback newCallback, int newUser) {
    callback = newCallback;
    user = newUser;
}

bool OVolumeOut::OpenMixer() {
    mixer = platform::holdAudio();
    return true;
}

void OVolumeOut::CloseMixer() {
    // The listener is removed while mixer is still held, since line is a plain pointer that
    // depends on it.
    if (line)
        line->setChangeListener(nullptr);
    line = nullptr;
    mixer.reset();
    mixerOpen = false;
    lineFound = false;
    available = false;
}

bool OVolumeOut::FindVolumeControl() {
    // Speakers must be turned away here, because platformLine would map it to the synthesizer.
    if (!mixerOpen || kind == VolumeLine::Speakers)
        return false;
    line = mixer->line(platformLine(kind));
    if (!line)
        return false;
    controlId = static_cast<unsigned>(kind);
    minimum = line->minimum();
    maximum = line->maximum();
    steps = line->steps();
    const unsigned id = controlId;
    line->setChangeListener([id](int) {
        if (g_volumeTarget)
            g_volumeTarget->OnControlChange(id);
    });
    lineFound = true;
    available = true;
    return true;
}

void OVolumeOut::SetLineOn(bool on) {
    if (lineFound)
        line->setOn(on);
}

// Drops notices of another line: a wave change carries id 0 and does not match a synthesizer
// target's id 1.
void OVolumeOut::OnControlChange(unsigned changedId) {
    if (changedId != controlId)
        return;
    const int volume = GetVolume();
    if (volume != -1 && callback)
        callback(volume, user);
}

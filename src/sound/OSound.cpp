#include "sound/OSound.h"

#include "platform/Audio.h"
#include "platform/Files.h"
#include "sound/Volume.h"

#include <string>

namespace {

std::string effectPath(int id) {
    return "wav/i" + std::to_string(id) + ".wav";
}

} // namespace

OSound* g_sound = nullptr;

OSound::OSound() : backend(platform::holdAudio()), savedWaveVolume(waveVolume.GetVolume()) {}

OSound::~OSound() {
    Unload(-1);
    if (mode == SoundMode::DirectSound)
        ReleaseDirectSound();
    // The line is this process's own gain, so it is put back in either mode.
    waveVolume.SetVolume(static_cast<unsigned>(savedWaveVolume));
}

bool OSound::SetMode(OWindow*, SoundMode newMode) {
    if (newMode == mode)
        return true;
    if (mode == SoundMode::DirectSound) {
        ReleaseDirectSound();
        mode = SoundMode::MemoryPlayback;
        return true;
    }
    mode = SoundMode::MemoryPlayback;
    if (!backend->openEffects())
        return false;
    device = backend.get();
    for (auto& [id, effect] : effects)
        effect.buffer = CreateSoundData(effect.fileName.c_str(), device);
    mode = SoundMode::DirectSound;
    // A volume set before the voices existed (the stored one, at start-up) went to the wave
    // line; the voices now carry it, so the line goes back to where it stood, or it would
    // attenuate them a second time.
    if (waveVolume.GetVolume() != savedWaveVolume)
        waveVolume.SetVolume(static_cast<unsigned>(savedWaveVolume));
    return true;
}

bool OSound::Load(int id, const char* path) {
    Unload(id);
    WavInfoStruct effect;
    if (!platform::ReadWholeFile(path, WavHeader::kMaxFileBytes, effect.bytes))
        return false;
    effect.fileName = path;
    if (mode == SoundMode::DirectSound)
        effect.buffer = CreateSoundData(path, device);
    effects[id] = std::move(effect);
    return true;
}

void OSound::Play(int id, bool restart) {
    const auto found = effects.find(id);
    if (found == effects.end() || !enabled)
        return;
    const WavInfoStruct& effect = found->second;
    if (mode == SoundMode::DirectSound && device && effect.buffer) {
        effect.buffer->SetVolume(volume);
        effect.buffer->Play(restart);
        return;
    }
    PlayFromMemory(effect, restart);
}

void OSound::Unload(int id) {
    if (id == -1)
        effects.clear();
    else
        effects.erase(id);
}

void OSound::ReleaseDirectSound() {
    for (auto& [id, effect] : effects)
        effect.buffer.reset();
    device = nullptr;
}

void OSound::SetVolume(int newVolume) {
    volume = VolumeOrDefault(newVolume);
    if (mode == SoundMode::DirectSound) {
        for (auto& [id, effect] : effects) {
            if (effect.buffer)
                effect.buffer->SetVolume(volume);
        }
    } else {
        waveVolume.SetVolume(static_cast<unsigned>(volume));
    }
}

int OSound::GetVolume() {
    return mode == SoundMode::DirectSound ? volume : waveVolume.GetVolume();
}

std::unique_ptr<OSoundData> OSound::CreateSoundData(const char* path, platform::Audio* audio) {
    auto data = std::make_unique<OSoundData>(audio);
    if (!data->Create(path))
        return nullptr;
    return data;
}

void OSound::PlayFromMemory(const WavInfoStruct& effect, bool restart) {
    // Only a well-formed file plays; its samples are played straight from the loaded bytes.
    const auto header = ReadWavHeader(effect.bytes.data(), effect.bytes.size());
    if (!header)
        return;
    backend->playMemory(PcmOf(*header, effect.bytes.data() + WavHeader::kSize), restart);
}

void LoadSounds(OSound& sound, OWindow* window) {
    sound.SetMode(window, SoundMode::DirectSound);
    for (int id : {SoundEffect::Click, SoundEffect::Cascade})
        sound.Load(id, effectPath(id).c_str());
}

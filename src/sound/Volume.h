#pragma once

#include "platform/Audio.h"

// The volumes the options store and the sound objects take: the range of the
// platform's volume lines.
constexpr int kMinVolume = platform::VolumeMinimum;
constexpr int kMaxVolume = platform::VolumeMaximum;
// What a volume outside that range (a damaged or unavailable stored value) becomes.
constexpr int kDefaultVolume = 0x8000;

// The volume when it lies in the range, else the default.
constexpr int VolumeOrDefault(int volume) {
    return volume < kMinVolume || volume > kMaxVolume ? kDefaultVolume : volume;
}

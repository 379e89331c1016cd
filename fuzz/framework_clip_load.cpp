// Loads arbitrary bytes as a sprite archive with OClip::Load, then shows and
// draws every frame, as a screen would.
#include "framework/OBitmap.h"
#include "framework/OClip.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// The loader reads from a path, so every input goes through a scratch file
// of this process, removed again after each load.
std::string ScratchPath() {
    return "/tmp/fuzz_clip_load_" + std::to_string(getpid()) + ".clp";
}

void DrawFrames(const OClip& clip, OBitmap& target) {
    for (const auto& frame : clip.frames) {
        target.Blit(frame.get(), frame->offsetX, frame->offsetY, nullptr);
    }
    for (const auto& state : clip.states) {
        DrawFrames(*state, target);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = ScratchPath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    OClip clip;
    clip.Load(path.c_str());
    std::remove(path.c_str());
    OBitmap target(64, 64, nullptr);
    DrawFrames(clip, target);
    clip.SetFrame(1, 1);
    return 0;
}

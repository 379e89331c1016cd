// Level parameters as the configuration file holds them: reading them, the
// playability check and the walk through every level it allows must stay
// within the int range, whatever the values.

#include "boards/LevelParams.h"
#include "store/OConfig.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    OConfig config;
    config.LoadFromString(std::string(reinterpret_cast<const char*>(data), size));
    const LevelParams params = LevelParams::Read(config, "generic_novice");
    IsKindPlayable(config, "generic_novice");
    const int finalLevel = params.FinalLevel();
    for (int level = 0; level <= finalLevel + 1; ++level)
        WalkToLevel(params, level);
    return 0;
}

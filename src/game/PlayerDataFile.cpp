#include "game/PlayerDataFile.h"

#include "game/GameFiles.h"
#include "store/EncryptedTextFile.h"
#include "store/OConfig.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr char kSeparator = ' ';
constexpr char kSetAsideSuffix[] = ".bad";

const std::string& Key() {
    return g_gameFiles.playerDataKey;
}

int KeyLength() {
    return static_cast<int>(Key().size());
}

} // namespace

bool LoadPlayerData(const std::string& path, std::string& text) {
    return LoadEncryptedFile(path.c_str(), text, Key().c_str(), KeyLength());
}

bool SavePlayerData(const std::string& path, const std::string& text) {
    if (SaveEncryptedFile(path.c_str(), text, Key().c_str(), KeyLength()))
        return true;
    std::fprintf(stderr, "Lumavale: could not save %s; the previous file is kept.\n", path.c_str());
    return false;
}

void SetAsidePlayerData(const std::string& path) {
    const std::string kept = path + kSetAsideSuffix;
    if (std::rename(path.c_str(), kept.c_str()) == 0) {
        std::fprintf(stderr, "Lumavale: %s could not be read; it is kept as %s.\n", path.c_str(),
                     kept.c_str());
    } else if (errno != ENOENT) {
        std::fprintf(stderr, "Lumavale: %s could not be read, nor kept as %s: %s\n", path.c_str(),
                     kept.c_str(), std::strerror(errno));
    }
}

std::optional<int> ReadIntInRange(OConfig& store, const char* key, int low, int high) {
    const int value = store.GetInt(key, low);
    if (store.failed || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<std::array<int, 9>> ReadSkins(OConfig& store, const char* key) {
    int count = 0;
    const std::unique_ptr<int[]> stored(store.GetIntArray(key, &count, kSeparator));
    std::array<int, 9> skins{};
    if (!stored || count != static_cast<int>(skins.size()))
        return std::nullopt;
    std::copy(stored.get(), stored.get() + count, skins.begin());
    if (!IsSkinSet(skins))
        return std::nullopt;
    return skins;
}

bool IsSkinSet(const std::array<int, 9>& skins) {
    const bool inRange = std::all_of(skins.begin(), skins.end(), [](int skin) {
        return skin >= 0 && skin < kOrdinaryPictureCount;
    });
    std::array<int, 9> sorted = skins;
    std::sort(sorted.begin(), sorted.end());
    const bool distinct = std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
    return inRange && distinct;
}

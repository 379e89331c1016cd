#include "store/Crc32.h"

namespace {

struct Crc32Table {
    bool built = false;
    std::uint32_t polynomial = kCrc32Polynomial;
    std::uint32_t entries[256] = {};
};

// Per thread, so that the sprite loader or a tool may check files on any
// thread without serialising on a shared table.
thread_local Crc32Table table;

} // namespace

void Crc32InitTable() {
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t entry = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            entry = (entry & 0x80000000u) ? (entry << 1) ^ table.polynomial : entry << 1;
        table.entries[i] = entry;
    }
    table.built = true;
}

std::uint32_t Crc32(const void* data, int length, std::uint32_t polynomial) {
    if (length <= 0)
        return 0;
    if (!table.built || table.polynomial != polynomial) {
        table.polynomial = polynomial;
        Crc32InitTable();
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::uint32_t reg = 0xFFFFFFFFu;
    for (int i = 0; i < length; ++i)
        reg = (reg << 8) ^ table.entries[(reg >> 24) ^ bytes[i]];
    return ~reg;
}

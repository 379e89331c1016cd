/*
 * Locates the built data set through a path fixed at compile time and gives tests the raw bytes of
 * its files, with helpers that read little-endian numbers from them.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Where the built data set lies, and reading its files whole.
namespace datatest {

inline std::filesystem::path GameDir() {
    return LUMAVALE_GAME_DIR;
}

// A file that cannot be opened gives an empty vector, just like an empty file.
inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Bytes 78 56 34 12 give 0x12345678. The top byte is cast first because shifting a promoted int by
// 24 could reach its sign bit. Reading past the end throws.
inline std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b.at(at) | (b.at(at + 1) << 8) | (b.at(at + 2) << 16) |
           (static_cast<std::uint32_t>(b.at(at + 3)) << 24);
}

inline std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b.at(at) | (b.at(at + 1) << 8));
}

} // namespace datatest

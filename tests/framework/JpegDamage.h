#pragma once

// Ways a flaky disk damages a JPEG stream, for the tests of the JPEG reader
// and of the archives that hold such streams.

#include "framework/image/OBitmap.h"
#include "framework/writers/JpegWriter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fixtures {

// A picture of one colour: its compressed data is nothing but the codes that
// say "no change" and "end of block", so any bit flipped in it leaves the
// library out of step with the codes that follow.
inline std::vector<std::uint8_t> PlainColourJpeg(int width, int height) {
    OBitmap picture(width, height, nullptr);
    picture.fillColor = 0x336699;
    picture.Fill(nullptr);
    return WriteJpeg(picture, 90);
}

// The stream's first count bytes.
inline std::vector<std::uint8_t> CutJpeg(const std::vector<std::uint8_t>& stream,
                                         std::size_t count) {
    return {stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(count)};
}

// The stream with one bit flipped in the middle of its compressed data. The
// library reads such a stream to its end with no more than a warning.
inline std::vector<std::uint8_t> FlipBitInPictureData(std::vector<std::uint8_t> stream) {
    std::size_t data = 0;
    for (std::size_t i = 0; i + 3 < stream.size(); ++i) {
        if (stream[i] == 0xFF && stream[i + 1] == 0xDA) {
            data = i + 2 + (stream[i + 2] << 8 | stream[i + 3]);
            break;
        }
    }
    stream.at((data + stream.size()) / 2) ^= 0x10;
    return stream;
}

} // namespace fixtures

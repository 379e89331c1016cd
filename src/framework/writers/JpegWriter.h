#pragma once

#include <cstdint>
#include <vector>

class OBitmap;

// How the picture is stored in the stream. The game's archives hold colour
// pictures; greyscale and CMYK streams exist so that tests can show how the
// reader treats them.
enum class JpegLayout { Colour, Grey, Cmyk };

// Encodes an image as a baseline JPEG stream with full-resolution colour
// (no chroma subsampling, so edges of drawn art stay crisp). quality is 1 to
// 100. Returns the stream, empty when the image has no pixels or the library
// fails. The game itself only reads JPEG; this serves the archive writer.
std::vector<std::uint8_t> WriteJpeg(const OBitmap& image, int quality,
                                    JpegLayout layout = JpegLayout::Colour);

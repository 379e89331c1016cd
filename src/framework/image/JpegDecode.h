#pragma once

#include <cstdint>

class DibSection;
class OBitmap;

// Decodes as OBitmap::LoadJpegMemory does, for a reader that bounds what all
// its pictures may take together: a picture that needs new pixel memory of
// more than pixelAllowance pixels fails before any is set aside, and the
// pixels it does take are subtracted from pixelAllowance.
bool LoadJpegMemoryWithin(OBitmap& image, const void* data, int size, DibSection* shared,
                          std::int64_t& pixelAllowance);

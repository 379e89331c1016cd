// Decodes arbitrary bytes as a JPEG stream from memory, as the archive reader
// does with every picture it deciphers.
#include "framework/image/OBitmap.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > (1u << 20)) {
        return 0;
    }
    OBitmap image;
    if (image.LoadJpegMemory(data, static_cast<int>(size), nullptr)) {
        image.PixelAt(image.Width() - 1, image.Height() - 1);
    }
    return 0;
}

#include "framework/image/DibSection.h"
#include "framework/image/JpegDecode.h"
#include "framework/image/JpegSource.h"
#include "framework/image/OBitmap.h"
#include "platform/Files.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace {

bool DecodedSizeAllowed(const jpeg_decompress_struct& info) {
    return info.image_width <= DibSection::kMaxDimension &&
           info.image_height <= DibSection::kMaxDimension &&
           DibSection::SizeAllowed(static_cast<int>(info.image_width),
                                   static_cast<int>(info.image_height));
}

// Ends the decoder of a failed load and says so.
bool Abandon(jpeg_decompress_struct& info) {
    jpeg_destroy_decompress(&info);
    return false;
}

// Whether the picture goes into the image's own place, needing no new memory.
bool DecodesInPlace(const OBitmap& image, int width, int height) {
    return image.HasPixels() && image.Width() == width && image.Height() == height;
}

// A library error returns into this frame through longjmp, so it holds no
// object with a destructor.
bool Decode(OBitmap& image, const void* data, int size, DibSection* strip,
            std::int64_t& pixelAllowance) {
    jpeg_decompress_struct info{};
    JpegErrorRecord error;
    JpegInstallErrorRecord(info, error);
    if (setjmp(error.jump)) {
        return Abandon(info);
    }
    jpeg_create_decompress(&info);
    jpeg_memory_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    // Refused before decoding starts: the library's own buffers for a huge
    // progressive picture would already be far larger than any real one.
    if (!DecodedSizeAllowed(info)) {
        return Abandon(info);
    }
    // Rows come out in the images' own B, G, R order and go straight into
    // the image: no copy, and no colour order to fix afterwards. A greyscale
    // stream is spread over the three channels; the library refuses to turn
    // CMYK into this layout, which fails the load before anything is changed.
    info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    if (info.output_components != 3) {
        return Abandon(info);
    }
    const auto width = static_cast<int>(info.output_width);
    const auto height = static_cast<int>(info.output_height);
    if (!DecodesInPlace(image, width, height)) {
        const std::int64_t area = std::int64_t{width} * height;
        if (area > pixelAllowance || !image.Create(width, height, -1, strip)) {
            return Abandon(info);
        }
        pixelAllowance -= area;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.Row(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// The allowance of a single picture, whose size only the pixel memory's own
// limits bound.
constexpr std::int64_t kNoAllowanceLimit = std::numeric_limits<std::int64_t>::max();

// Far beyond any picture the pixel memory could hold.
constexpr std::size_t kMaxJpegFileBytes = std::size_t{64} << 20;

} // namespace

bool LoadJpegMemoryWithin(OBitmap& image, const void* data, int size, DibSection* shared,
                          std::int64_t& pixelAllowance) {
    if (!data || size <= 0) {
        return false;
    }
    return Decode(image, data, size, shared, pixelAllowance);
}

bool OBitmap::LoadJpegMemory(const void* data, int size, DibSection* shared) {
    std::int64_t allowance = kNoAllowanceLimit;
    return LoadJpegMemoryWithin(*this, data, size, shared, allowance);
}

// Read whole through the platform's reader, which takes only a regular file
// and never waits on a pipe or a device.
bool OBitmap::LoadJpegFile(const char* path, DibSection* shared) {
    std::vector<std::uint8_t> bytes;
    if (!platform::ReadWholeFile(path, kMaxJpegFileBytes, bytes) || bytes.empty()) {
        return false;
    }
    return LoadJpegMemory(bytes.data(), static_cast<int>(bytes.size()), shared);
}

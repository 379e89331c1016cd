#include "framework/DibSection.h"
#include "framework/JpegSource.h"
#include "framework/OBitmap.h"

#include <cstdint>
#include <cstdio>

namespace {

// A colour stream's RGB rows become B, G, R; a greyscale one is spread over
// the three channels. Other layouts (CMYK) are refused before any row.
void CopyRow(const JSAMPLE* from, std::uint8_t* to, JDIMENSION width, int components) {
    for (JDIMENSION i = 0; i < width; ++i, to += 3, from += components) {
        to[0] = from[components == 3 ? 2 : 0];
        to[1] = from[components == 3 ? 1 : 0];
        to[2] = from[0];
    }
}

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

// A library error returns into this frame through longjmp, so it holds no
// object with a destructor; the file, if any, belongs to the caller.
bool Decode(OBitmap& image, const void* data, int size, std::FILE* file, DibSection* strip) {
    jpeg_decompress_struct info{};
    JpegErrorRecord error;
    JpegInstallErrorRecord(info, error);
    if (setjmp(error.jump)) {
        return Abandon(info);
    }
    jpeg_create_decompress(&info);
    if (file) {
        jpeg_file_src(&info, file);
    } else {
        jpeg_memory_src(&info, data, size);
    }
    jpeg_read_header(&info, TRUE);
    // Refused before decoding starts: the library's own buffers for a huge
    // progressive picture would already be far larger than any real one.
    if (!DecodedSizeAllowed(info)) {
        return Abandon(info);
    }
    jpeg_start_decompress(&info);
    const int components = info.output_components;
    if (components != 3 && components != 1) {
        return Abandon(info);
    }
    const auto width = static_cast<int>(info.output_width);
    const auto height = static_cast<int>(info.output_height);
    if (!image.HasPixels() || image.Width() != width || image.Height() != height) {
        if (!image.Create(width, height, -1, strip)) {
            return Abandon(info);
        }
    }
    JSAMPARRAY buffer = info.mem->alloc_sarray(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * components, 1);
    while (info.output_scanline < info.output_height) {
        const auto row = static_cast<int>(info.output_scanline);
        jpeg_read_scanlines(&info, buffer, 1);
        CopyRow(buffer[0], image.Row(row), info.output_width, components);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

bool OBitmap::LoadJpegMemory(const void* data, int size, DibSection* shared) {
    if (!data || size <= 0) {
        return false;
    }
    return Decode(*this, data, size, nullptr, shared);
}

bool OBitmap::LoadJpegFile(const char* path, DibSection* shared) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        return false;
    }
    const bool decoded = Decode(*this, nullptr, 0, file, shared);
    std::fclose(file);
    return decoded;
}

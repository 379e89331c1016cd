/*
 * Compresses a bitmap with libjpeg into a byte vector. WriteJpeg owns the output and a one-row
 * buffer, and Encode sets up the library and feeds it converted rows from the top down. The
 * library writes through a destination whose callbacks enlarge the vector chunk by chunk and
 * finally trim it. A library error jumps back into Encode, and the caller gets an empty vector.
 */
#include "framework/writers/JpegWriter.h"

#include "framework/image/OBitmap.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {

constexpr std::size_t kOutputChunk = 16384;

// The manager must stay the first member: ErrorExit casts the library's pointer to it back to the
// whole record.
struct ErrorRecord {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void ErrorExit(j_common_ptr info) {
    auto* record = reinterpret_cast<ErrorRecord*>(info->err);
    record->manager.output_message(info);
    // libjpeg requires that error_exit does not return, so control jumps to the setjmp in Encode.
    std::longjmp(record->jump, 1);
}

// A destination that grows a vector; client_data points at it.
struct VectorDestination {
    // Must stay first, as DestinationOf casts a pointer to it back to the whole structure.
    jpeg_destination_mgr manager;
    std::vector<std::uint8_t>* out;
};

VectorDestination& DestinationOf(j_compress_ptr info) {
    return *reinterpret_cast<VectorDestination*>(info->dest);
}

void OpenChunk(VectorDestination& destination, std::size_t used) {
    destination.out->resize(used + kOutputChunk);
    // The pointer is set afresh after each resize, because growing the vector may move its bytes.
    destination.manager.next_output_byte = destination.out->data() + used;
    destination.manager.free_in_buffer = kOutputChunk;
}

void InitDestination(j_compress_ptr info) {
    OpenChunk(DestinationOf(info), 0);
}

boolean EmptyOutputBuffer(j_compress_ptr info) {
    VectorDestination& destination = DestinationOf(info);
    // The library calls this when the chunk is full and expects the whole buffer to be taken, so
    // writing goes on at the vector's end.
    OpenChunk(destination, destination.out->size());
    return TRUE;
}

void TermDestination(j_compress_ptr info) {
    VectorDestination& destination = DestinationOf(info);
    // Cuts off the unused end of the last chunk: for a 20000-byte stream the vector holds 32768
    // with 12768 free.
    destination.out->resize(destination.out->size() - destination.manager.free_in_buffer);
}

void FillRow(const std::uint8_t* bgr, JSAMPLE* row, int width, JpegLayout layout) {
    for (int i = 0; i < width; ++i, bgr += 3) {
        const int b = bgr[0];
        const int g = bgr[1];
        const int r = bgr[2];
        switch (layout) {
        case JpegLayout::Colour:
            *row++ = static_cast<JSAMPLE>(r);
            *row++ = static_cast<JSAMPLE>(g);
            *row++ = static_cast<JSAMPLE>(b);
            break;
        case JpegLayout::Grey:
            *row++ = static_cast<JSAMPLE>((r * 77 + g * 150 + b * 29) >> 8);
            break;
        case JpegLayout::Cmyk:
            *row++ = static_cast<JSAMPLE>(255 - r);
            *row++ = static_cast<JSAMPLE>(255 - g);
            *row++ = static_cast<JSAMPLE>(255 - b);
            *row++ = 0;
            break;
        }
    }
}

int ComponentsOf(JpegLayout layout) {
    switch (layout) {
    case JpegLayout::Grey:
        return 1;
    case JpegLayout::Cmyk:
        return 4;
    default:
        return 3;
    }
}

J_COLOR_SPACE ColourSpaceOf(JpegLayout layout) {
    switch (layout) {
    case JpegLayout::Grey:
        return JCS_GRAYSCALE;
    case JpegLayout::Cmyk:
        return JCS_CMYK;
    default:
        return JCS_RGB;
    }
}

// A library error returns into this frame through longjmp, so it holds no
// object with a destructor.
bool Encode(const OBitmap& image, int quality, JpegLayout layout, std::vector<std::uint8_t>& out,
            std::vector<JSAMPLE>& row) {
    jpeg_compress_struct info{};
    ErrorRecord error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = ErrorExit;
    // Set before the library is first called, as creating the compressor can already fail. Because
    // info starts zeroed, destroying it is valid even then.
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    VectorDestination destination{};
    destination.out = &out;
    destination.manager.init_destination = InitDestination;
    destination.manager.empty_output_buffer = EmptyOutputBuffer;
    destination.manager.term_destination = TermDestination;
    info.dest = &destination.manager;

    info.image_width = static_cast<JDIMENSION>(image.Width());
    info.image_height = static_cast<JDIMENSION>(image.Height());
    info.input_components = ComponentsOf(layout);
    info.in_color_space = ColourSpaceOf(layout);
    // Chooses its defaults from in_color_space, which must therefore be set already; the quality
    // and sampling below then adjust them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // Factors of 1 throughout keep each component at full resolution instead of the default halved
    // colour.
    for (int i = 0; i < info.num_components; ++i) {
        info.comp_info[i].h_samp_factor = 1;
        info.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    JSAMPROW rows[1] = {row.data()};
    // jpeg_write_scanlines advances next_scanline, which drives this loop.
    while (info.next_scanline < info.image_height) {
        FillRow(image.Row(static_cast<int>(info.next_scanline)), row.data(), image.Width(), layout);
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

std::vector<std::uint8_t> WriteJpeg(const OBitmap& image, int quality, JpegLayout layout) {
    std::vector<std::uint8_t> out;
    if (!image.HasPixels() || image.Width() <= 0 || image.Height() <= 0) {
        return out;
    }
    // Allocated here and not in Encode, where a longjmp would skip its destructor.
    std::vector<JSAMPLE> row(static_cast<std::size_t>(image.Width()) * ComponentsOf(layout));
    if (!Encode(image, quality, layout, out, row)) {
        // Drops a partly written stream, so an empty result means failure.
        out.clear();
    }
    return out;
}

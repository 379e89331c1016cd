/*
 * Feeds libjpeg from a block of memory and turns its errors into a longjmp. The library works
 * through the installed function pointers: when it runs out of input, the next piece is copied
 * into one reused buffer, and when no data is left the error exit is raised. The error record must
 * be installed and its jump set with setjmp before a library call that can fail.
 */
#include "framework/image/JpegSource.h"

#include <algorithm>
#include <cstring>
#include <jerror.h>

namespace {

constexpr int kInputBufferSize = 4096;

// manager has to stay the first member: info->src points at it, and SourceOf casts that pointer
// back to the whole record.
struct JpegSourceRecord {
    jpeg_source_mgr manager;
    JOCTET* buffer;
    bool startOfFile;
    int memoryLength;
    const JOCTET* memoryBase;
    int memoryPosition;
};

JpegSourceRecord& SourceOf(j_decompress_ptr info) {
    return *reinterpret_cast<JpegSourceRecord*>(info->src);
}

void JpegInitSource(j_decompress_ptr info) {
    SourceOf(info).startOfFile = true;
}

boolean JpegFillInputBuffer(j_decompress_ptr info) {
    JpegSourceRecord& source = SourceOf(info);
    // For 10000 bytes, successive calls copy 4096, 4096 and 1808; one more call gets count 0.
    const auto count = static_cast<std::size_t>(
        std::min(kInputBufferSize, source.memoryLength - source.memoryPosition));
    std::memcpy(source.buffer, source.memoryBase + source.memoryPosition, count);
    source.memoryPosition += static_cast<int>(count);
    // A stream cut short would leave the rest of the picture grey: it fails
    // like an empty one.
    if (count == 0) {
        // The error exit jumps away, so the lines below run with at least one byte.
        ERREXIT(info, source.startOfFile ? JERR_INPUT_EMPTY : JERR_INPUT_EOF);
    }
    source.manager.next_input_byte = source.buffer;
    source.manager.bytes_in_buffer = count;
    source.startOfFile = false;
    return TRUE;
}

void JpegSkipInputData(j_decompress_ptr info, long count) {
    if (count <= 0) {
        return;
    }
    jpeg_source_mgr& manager = SourceOf(info).manager;
    // Skipping 5000 with 1000 buffered leaves 4000, refills 4096 and ends with 96 unread. A skip
    // past the end stops in the refill's error exit.
    while (count > static_cast<long>(manager.bytes_in_buffer)) {
        count -= static_cast<long>(manager.bytes_in_buffer);
        JpegFillInputBuffer(info);
    }
    manager.next_input_byte += count;
    manager.bytes_in_buffer -= static_cast<std::size_t>(count);
}

void JpegTermSource(j_decompress_ptr) {}

JpegSourceRecord& InstallSource(j_decompress_ptr info) {
    // The record sits in the permanent pool, which lives as long as the decompressor, so a
    // repeated install reuses it.
    if (!info->src) {
        auto common = reinterpret_cast<j_common_ptr>(info);
        auto* record = static_cast<JpegSourceRecord*>(
            info->mem->alloc_small(common, JPOOL_PERMANENT, sizeof(JpegSourceRecord)));
        record->buffer =
            static_cast<JOCTET*>(info->mem->alloc_small(common, JPOOL_PERMANENT, kInputBufferSize));
        info->src = &record->manager;
    }
    JpegSourceRecord& source = SourceOf(info);
    source.manager.init_source = JpegInitSource;
    source.manager.fill_input_buffer = JpegFillInputBuffer;
    source.manager.skip_input_data = JpegSkipInputData;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = JpegTermSource;
    // An empty buffer makes the library's first read call the fill function.
    source.manager.bytes_in_buffer = 0;
    source.manager.next_input_byte = nullptr;
    source.memoryLength = 0;
    source.memoryBase = nullptr;
    source.memoryPosition = 0;
    return source;
}

} // namespace

void JpegErrorExit(j_common_ptr info) {
    auto* record = reinterpret_cast<JpegErrorRecord*>(info->err);
    record->manager.output_message(info);
    std::longjmp(record->jump, 1);
}

void JpegEmitMessage(j_common_ptr info, int level) {
    if (level < 0) {
        info->err->error_exit(info);
    }
}

void JpegInstallErrorRecord(jpeg_decompress_struct& info, JpegErrorRecord& record) {
    // jpeg_std_error sets all the default handlers, so the two replacements must follow it.
    info.err = jpeg_std_error(&record.manager);
    record.manager.error_exit = JpegErrorExit;
    record.manager.emit_message = JpegEmitMessage;
}

void jpeg_memory_src(j_decompress_ptr info, const void* data, int size) {
    JpegSourceRecord& source = InstallSource(info);
    source.memoryLength = size;
    source.memoryBase = static_cast<const JOCTET*>(data);
}

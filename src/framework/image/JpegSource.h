#pragma once

// The libjpeg plumbing shared by the JPEG reader: an error manager that turns
// a library error into a jump back to the load call instead of an exit, and a
// data source that reads a memory buffer in 4096-byte pieces.
// A stream the library warns about (corrupt data, a stream cut short) fails
// like one it cannot read at all: the picture would come out grey or smeared.

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

struct JpegErrorRecord {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Prints the library's message, then jumps back to the load call with value 1.
void JpegErrorExit(j_common_ptr info);
// Turns every warning into the error exit; trace messages are not shown.
void JpegEmitMessage(j_common_ptr info, int level);

// Point info->err at record with JpegErrorExit as its error exit.
void JpegInstallErrorRecord(jpeg_decompress_struct& info, JpegErrorRecord& record);

// Installs the memory data source over data[0..size); size must be above 0.
void jpeg_memory_src(j_decompress_ptr info, const void* data, int size);

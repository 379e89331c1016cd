#pragma once

// Writes sprite archives (ClipArchiveFormat.h) for the data-set builder and
// the tests; the game itself only reads them (OClip::Load).
//
// Describe the archive as plain data and hand it to WriteClipArchive or
// SaveClipArchive:
//
//   ClipArchiveContents contents;
//   ClipPicture ball{44, 44};               // pixels: rows top down, B, G, R
//   ball.pixels = ...;                      // 44 * 44 * 3 bytes
//   ball.mask = ...;                        // optional: 44 * 44 bytes, 0 opaque
//   ball.storage = ClipStorage::Jpeg;       // or Raw
//   contents.pictures.push_back(ball);
//   contents.blocks = {{ClipFrame{0}}};         // one block: a sprite of frames
//   contents.strip = true;                      // all pictures in one strip
//   SaveClipArchive(contents, "clp/set01/000.clp");
//
// Blocks: none makes every picture a frame keyed on its top-left pixel; one
// makes the frames of the sprite itself; more make one state each. A picture
// may serve several frames; it is stored once. Frame fields are written as
// given (an index out of range is written too), so tests can build the
// archives the reader must refuse.

#include <cstdint>
#include <string>
#include <vector>

enum class ClipStorage { Raw, Jpeg };

struct ClipPicture {
    int width = 0;
    int height = 0;
    // width * height * 3 bytes, rows from the top down, each pixel B, G, R.
    std::vector<std::uint8_t> pixels;
    // Empty for none, else width * height bytes, rows from the top down:
    // 0 opaque, 255 invisible, values between blend.
    std::vector<std::uint8_t> mask;
    ClipStorage storage = ClipStorage::Raw;
    // JPEG quality, 1 to 100.
    int quality = 90;
    // A JPEG stream stored as it is instead of encoding the pixels, which may
    // then be empty: tests store damaged or very large pictures with it.
    std::vector<std::uint8_t> jpegStream;
    // The record's type number; -1 picks 0, 4, 10 or 26 from the storage and
    // the mask. Raw pictures may name any raw type the reader knows (5, 6
    // with a mask; any other number without).
    int type = -1;
};

struct ClipFrame {
    int image = 0;
    int offsetX = 0;
    int offsetY = 0;
    // 0xRRGGBB; -1 (or any value above 0xFFFFFF) keys the image's top-left
    // pixel colour; -2 keys nothing.
    int colorKey = -2;
    // FrameAction and its parameters.
    int action = 0;
    int param1 = 0;
    int param2 = 0;
};

struct ClipArchiveContents {
    std::vector<ClipPicture> pictures;
    // One animation block per entry.
    std::vector<std::vector<ClipFrame>> blocks;
    // Place every picture side by side in one shared strip of the sum of
    // their widths by the largest height (each at most 65535).
    bool strip = false;
};

// The archive's bytes. False, with error set, when a picture's pixels or mask
// do not match its size, a type does not match its mask, the strip does not
// fit 16 bits a side, or a JPEG cannot be encoded. key = null uses
// ClipArchive::Key().
bool WriteClipArchive(const ClipArchiveContents& contents, std::vector<std::uint8_t>& bytes,
                      std::string& error, const char* key = nullptr);
bool SaveClipArchive(const ClipArchiveContents& contents, const char* path, std::string& error,
                     const char* key = nullptr);

// Appends the record of one JPEG picture's data: the stream's length, the
// length enciphered under key, and the enciphered bytes. False, with error
// set, for an empty or too long stream.
bool PutJpegRecord(std::vector<std::uint8_t>& out, const std::uint8_t* stream, std::size_t size,
                   const char* key, std::string& error);

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The sprite archive (.clp) as stored: all integers 32-bit little-endian.
//
//   header      magic "kavrilon clp" (12 bytes), i32 imageCount (at most
//               1000), i32 blockCount, u32 stripSize (width << 16 | height of
//               one strip holding every image side by side; 0 = none),
//               4 reserved bytes
//   images      imageCount records: i32 width, i32 height, i32 type, then
//               JPEG (types 10, 26): u32 plainLength, u32 storedLength and
//                 storedLength bytes of the stream enciphered with DesEncrypt
//                 under the archive key, or
//               raw (any other type): width * height * 3 bytes, rows top
//                 down, each pixel B, G, R;
//               then for types 4, 5, 6 and 26 a mask of one byte per pixel of
//               the image as decoded, rows top down, 0 opaque to 255 invisible
//   blocks      blockCount blocks (0: every image is a frame; 1: the frames
//               of the sprite; more: one state each): i32 frameCount, then
//               frameCount records of i32 offsetX, offsetY, imageIndex,
//               colorKey, action, param1, param2
namespace ClipArchive {

constexpr char kMagic[] = "kavrilon clp";
constexpr int kMagicSize = 12;
constexpr int kHeaderSize = 28;
constexpr int kImageHeadSize = 12;
constexpr int kJpegHeadSize = 8;
constexpr int kFrameRecordSize = 28;
constexpr int kMaxImages = 1000;

// The pixels the reader may set aside for one archive, its strip and the
// pictures with memory of their own together: at most kPixelsPerFileByte for
// every byte of the file, and never more than kMaxPixels. Raw pixels take
// three bytes of the file each, and a baseline JPEG at least two bits for
// every 8x8 block of every colour component, so no such picture reaches 256
// pixels a byte (the game's own hold fewer than ten).
constexpr std::int64_t kPixelsPerFileByte = 256;
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 24;
// The largest archive file read at all: room for kMaxPixels raw pixels with
// their masks.
constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

// Image types the reader tells apart; every other number is raw without mask.
constexpr int kRaw = 0;
constexpr int kRawWithMask = 4;
constexpr int kJpeg = 10;
constexpr int kJpegWithMask = 26;

inline bool IsJpeg(int type) {
    return type == kJpeg || type == kJpegWithMask;
}
inline bool HasMask(int type) {
    return (type >= 4 && type <= 6) || type == kJpegWithMask;
}

// A frame's colour key above 0xFFFFFF (as a signed number) means the image's
// top-left pixel, as -1 does; other negative values match no pixel.
inline int MapColorKey(std::int32_t stored) {
    return stored > 0xFFFFFF ? -1 : stored;
}

// The key of the JPEG data of every archive: a setting whose compiled-in
// default is "MolvKert". Only its first 8 bytes are used.
std::string& Key();

} // namespace ClipArchive

/*
 * Serialises pictures and animation blocks into one byte vector and can save it to disk.
 * WriteClipArchive puts down a fixed header, then the picture records, then the blocks. Each
 * picture is checked before its record is started, and its colour data goes in either as plain
 * pixels or as an enciphered JPEG stream. Failures travel up as false with a text in error, and
 * the caller's output vector is replaced only after everything has succeeded.
 */
#include "framework/writers/ClipArchiveWriter.h"

#include "framework/archive/ClipArchiveFormat.h"
#include "framework/image/OBitmap.h"
#include "framework/writers/JpegWriter.h"
#include "store/DesCipher.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
void PutU32(Bytes& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void PutI32(Bytes& out, std::int32_t value) {
    PutU32(out, static_cast<std::uint32_t>(value));
}

int TypeOf(const ClipPicture& picture) {
    // An explicit type wins here even if it contradicts the storage or the mask; CheckPicture
    // refuses such a mismatch.
    if (picture.type != -1) {
        return picture.type;
    }
    const bool jpeg = picture.storage == ClipStorage::Jpeg;
    if (picture.mask.empty()) {
        return jpeg ? ClipArchive::kJpeg : ClipArchive::kRaw;
    }
    return jpeg ? ClipArchive::kJpegWithMask : ClipArchive::kRawWithMask;
}

bool CheckPicture(const ClipPicture& picture, std::string& error) {
    // Negative sides count as 0, so the conversion to an unsigned size cannot turn them into huge
    // numbers. A 44 by 44 picture has an area of 1936 and needs 5808 pixel bytes.
    const auto area = static_cast<std::size_t>(std::max(0, picture.width)) *
                      static_cast<std::size_t>(std::max(0, picture.height));
    // Pixels may be left out only when a ready JPEG stream is given; if both are present, the
    // pixels must still fit the size.
    const bool pixelsGiven = !picture.pixels.empty() || picture.jpegStream.empty();
    if (picture.width < 0 || picture.height < 0 ||
        (pixelsGiven && picture.pixels.size() != area * 3)) {
        error = "pixels do not match the picture's size";
    } else if (!picture.mask.empty() && picture.mask.size() != area) {
        // Equality is the error here: the type wants a mask and there is none, or a mask is given
        // and the type has no place for it.
        error = "mask does not match the picture's size";
    } else if (ClipArchive::HasMask(TypeOf(picture)) == picture.mask.empty()) {
        error = "type " + std::to_string(TypeOf(picture)) + " does not match the mask";
    } else if (ClipArchive::IsJpeg(TypeOf(picture)) != (picture.storage == ClipStorage::Jpeg)) {
        error = "type " + std::to_string(TypeOf(picture)) + " does not match the storage";
    } else {
        return true;
    }
    return false;
}

Bytes EncodeJpeg(const ClipPicture& picture, std::string& error) {
    OBitmap image(picture.width, picture.height, nullptr);
    if (!image.HasPixels()) {
        error = "picture too large for JPEG";
        return {};
    }
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 3;
    // Copied row by row, since the source rows are packed without gaps while the bitmap places its
    // rows by its own stride.
    for (int row = 0; row < picture.height; ++row) {
        std::memcpy(image.Row(row), picture.pixels.data() + row * rowBytes, rowBytes);
    }
    Bytes stream = WriteJpeg(image, picture.quality);
    if (stream.empty()) {
        error = "JPEG encoding failed";
    }
    return stream;
}

bool PutJpeg(Bytes& out, const ClipPicture& picture, const char* key, std::string& error) {
    const Bytes stream =
        picture.jpegStream.empty() ? EncodeJpeg(picture, error) : picture.jpegStream;
    // EncodeJpeg has already set error in this case.
    if (stream.empty()) {
        return false;
    }
    return PutJpegRecord(out, stream.data(), stream.size(), key, error);
}

} // namespace

bool PutJpegRecord(std::vector<std::uint8_t>& out, const std::uint8_t* stream, std::size_t size,
                   const char* key, std::string& error) {
    // The limit keeps the size and the 8 extra bytes of the cipher buffer within an int, the type
    // DesEncrypt takes. The key must not be null, as its length is measured with strlen.
    if (size == 0 || size > static_cast<std::size_t>(std::numeric_limits<int>::max() - 16)) {
        error = "JPEG stream empty or too long";
        return false;
    }
    const int length = static_cast<int>(size);
    Bytes stored(size + 8);
    const int storedLength =
        DesEncrypt(stream, length, stored.data(), static_cast<int>(stored.size()), key,
                   static_cast<int>(std::strlen(key)));
    if (storedLength < 8) {
        error = "enciphering failed";
        return false;
    }
    // Nothing is appended before this point, so a failed call leaves out unchanged. Both lengths
    // are stored because enciphering may lengthen the data.
    PutU32(out, static_cast<std::uint32_t>(length));
    PutU32(out, static_cast<std::uint32_t>(storedLength));
    out.insert(out.end(), stored.begin(), stored.begin() + storedLength);
    return true;
}

namespace {

bool PutPicture(Bytes& out, const ClipPicture& picture, const char* key, std::string& error) {
    if (!CheckPicture(picture, error)) {
        return false;
    }
    const int type = TypeOf(picture);
    PutI32(out, picture.width);
    PutI32(out, picture.height);
    PutI32(out, type);
    if (ClipArchive::IsJpeg(type)) {
        if (!PutJpeg(out, picture, key, error)) {
            return false;
        }
    } else {
        out.insert(out.end(), picture.pixels.begin(), picture.pixels.end());
    }
    // The mask follows the colour data unenciphered and without a length of its own; its size is
    // width times height.
    out.insert(out.end(), picture.mask.begin(), picture.mask.end());
    return true;
}

bool StripSize(const ClipArchiveContents& contents, std::uint32_t& size, std::string& error) {
    size = 0;
    if (!contents.strip) {
        return true;
    }
    // Summed in 64 bits so that many wide pictures cannot overflow before the limit is tested. A
    // negative side is not caught here but later, by CheckPicture.
    std::int64_t width = 0;
    int height = 0;
    for (const ClipPicture& picture : contents.pictures) {
        width += picture.width;
        height = std::max(height, picture.height);
    }
    if (width > 0xFFFF || height > 0xFFFF) {
        error = "strip larger than 65535 pixels a side";
        return false;
    }
    // Width goes in the upper half and height in the lower. Pictures of 44 by 44 and 20 by 60 make
    // a strip of 64 by 60, stored as 0x0040003C.
    size = static_cast<std::uint32_t>(width) << 16 | static_cast<std::uint32_t>(height);
    return true;
}

} // namespace

bool WriteClipArchive(const ClipArchiveContents& contents, std::vector<std::uint8_t>& bytes,
                      std::string& error, const char* key) {
    if (!key) {
        key = ClipArchive::Key().c_str();
    }
    std::uint32_t stripSize = 0;
    if (!StripSize(contents, stripSize, error)) {
        return false;
    }
    Bytes out(ClipArchive::kMagic, ClipArchive::kMagic + ClipArchive::kMagicSize);
    PutI32(out, static_cast<std::int32_t>(contents.pictures.size()));
    PutI32(out, static_cast<std::int32_t>(contents.blocks.size()));
    PutU32(out, stripSize);
    PutU32(out, 0);
    for (std::size_t i = 0; i < contents.pictures.size(); ++i) {
        if (!PutPicture(out, contents.pictures[i], key, error)) {
            // Adds the index of the picture, counted from 0, to the reason given by the helpers.
            error = "picture " + std::to_string(i) + ": " + error;
            return false;
        }
    }
    for (const auto& block : contents.blocks) {
        // Each block starts with its frame count, followed by 28 bytes for each frame.
        PutI32(out, static_cast<std::int32_t>(block.size()));
        for (const ClipFrame& frame : block) {
            // The stored order differs from the order of ClipFrame's members: both offsets come
            // before the image index.
            for (int value : {frame.offsetX, frame.offsetY, frame.image, frame.colorKey,
                              frame.action, frame.param1, frame.param2}) {
                PutI32(out, value);
            }
        }
    }
    bytes = std::move(out);
    return true;
}

bool SaveClipArchive(const ClipArchiveContents& contents, const char* path, std::string& error,
                     const char* key) {
    Bytes bytes;
    // The archive is built in memory first, so contents that are refused never touch an existing
    // file at path.
    if (!WriteClipArchive(contents, bytes, error, key)) {
        return false;
    }
    std::FILE* file = std::fopen(path, "wb");
    if (!file) {
        error = std::string("cannot create ") + path;
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first in the test so that the file is closed even after a short write. Its
    // result matters too, since buffered bytes may only reach the disk then.
    if (std::fclose(file) != 0 || !written) {
        error = std::string("cannot write ") + path;
        return false;
    }
    return true;
}

// OClip::Load: reads a sprite archive (ClipArchiveFormat.h) into a sprite.

#include "framework/archive/ClipArchiveFormat.h"
#include "framework/image/DibSection.h"
#include "framework/image/JpegDecode.h"
#include "framework/image/OBitmap.h"
#include "framework/screen/OClip.h"
#include "platform/Files.h"
#include "store/DesCipher.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

std::string& ClipArchive::Key() {
    static std::string key = "MolvKert";
    return key;
}

namespace {

// The pixel memory an archive may make the reader set aside, strip and
// pictures together, is counted before each piece is made: a picture beyond
// what is left fails the load with no memory set aside for it.
class PixelBudget {
public:
    explicit PixelBudget(std::int64_t fileBytes)
        : left_(std::min(ClipArchive::kPixelsPerFileByte * fileBytes, ClipArchive::kMaxPixels)) {}

    bool Take(std::int64_t pixels) {
        if (pixels > left_) {
            return false;
        }
        left_ -= pixels;
        return true;
    }

    // What is left, for the JPEG decoder to take from.
    std::int64_t& Left() { return left_; }

private:
    std::int64_t left_;
};

// A cursor over the archive's bytes that never reads past their end.
class ArchiveReader {
public:
    explicit ArchiveReader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

    std::int64_t Remaining() const { return static_cast<std::int64_t>(bytes_.size() - position_); }

    // The next count bytes, or null when fewer are left.
    const std::uint8_t* Take(std::int64_t count) {
        if (count < 0 || count > Remaining()) {
            return nullptr;
        }
        const std::uint8_t* at = bytes_.data() + position_;
        position_ += static_cast<std::size_t>(count);
        return at;
    }

    bool ReadU32(std::uint32_t& value) {
        const std::uint8_t* p = Take(4);
        if (!p) {
            return false;
        }
        value = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                std::uint32_t{p[3]} << 24;
        return true;
    }

    bool ReadI32(std::int32_t& value) {
        std::uint32_t raw = 0;
        if (!ReadU32(raw)) {
            return false;
        }
        std::memcpy(&value, &raw, sizeof value);
        return true;
    }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t position_ = 0;
};

// Keeps the sprite's new strip alive while the archive is read, so that
// deleting the images no frame uses cannot free it under the reader; a strip
// that ends up holding no image is deleted with the hold.
class StripHold {
public:
    explicit StripHold(OClip& clip) : clip_(clip) {
        if (clip_.strip) {
            ++clip_.strip->users;
        }
    }
    ~StripHold() {
        if (clip_.strip && --clip_.strip->users == 0) {
            delete clip_.strip;
            clip_.strip = nullptr;
        }
    }
    StripHold(const StripHold&) = delete;
    StripHold& operator=(const StripHold&) = delete;

private:
    OClip& clip_;
};

// The images of the archive until frames take them; those no frame takes are
// deleted with it.
struct ArchiveImages {
    std::vector<std::unique_ptr<OBitmap>> unused;
    std::vector<OBitmap*> all;
};

bool ReadJpeg(ArchiveReader& reader, OBitmap& image, PixelBudget& budget) {
    std::uint32_t plainLength = 0;
    std::uint32_t storedLength = 0;
    if (!reader.ReadU32(plainLength) || !reader.ReadU32(storedLength) || storedLength < 8 ||
        storedLength > static_cast<std::uint32_t>(std::numeric_limits<int>::max() - 10)) {
        return false;
    }
    const std::uint8_t* stored = reader.Take(storedLength);
    if (!stored) {
        return false;
    }
    const int length = static_cast<int>(storedLength);
    std::vector<std::uint8_t> plain(static_cast<std::size_t>(length) + 10);
    const std::string& key = ClipArchive::Key();
    const int result = DesDecrypt(stored, length, plain.data(), length + 10, key.c_str(),
                                  static_cast<int>(key.size()));
    if (result <= 0 || result > length - length % 8 ||
        static_cast<std::uint32_t>(result) != plainLength) {
        return false;
    }
    return LoadJpegMemoryWithin(image, plain.data(), result, nullptr, budget.Left());
}

bool ReadRaw(ArchiveReader& reader, OBitmap& image, int width, int height) {
    const std::int64_t rowBytes = std::int64_t{width} * 3;
    const std::uint8_t* rows = reader.Take(rowBytes * height);
    if (!rows) {
        return false;
    }
    if (image.HasPixels()) {
        for (int row = 0; row < height; ++row) {
            std::memcpy(image.Row(row), rows + row * rowBytes, static_cast<std::size_t>(rowBytes));
        }
    }
    return true;
}

// The mask has one byte per pixel of the image as it stands after decoding,
// so the plane always matches the pixels it lies over.
bool ReadMask(ArchiveReader& reader, OBitmap& image) {
    const int width = image.Width();
    const int height = image.Height();
    const std::int64_t size = std::int64_t{width} * height;
    const std::uint8_t* rows = reader.Take(size);
    if (!rows) {
        return false;
    }
    auto plane = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(size + width + 1));
    std::memset(plane.get() + size, 255, static_cast<std::size_t>(width) + 1);
    for (int row = 0; row < height; ++row) {
        std::memcpy(plane.get() + std::int64_t{height - 1 - row} * width,
                    rows + std::int64_t{row} * width, static_cast<std::size_t>(width));
    }
    image.pixels->alphaPlane = std::move(plane);
    return true;
}

// No image side can exceed what a pixel section holds, even one of no area
// (its mask still has a spare row of its width).
bool SizeAllowed(std::int32_t width, std::int32_t height) {
    return width >= 0 && height >= 0 && width <= DibSection::kMaxDimension &&
           height <= DibSection::kMaxDimension;
}

// An image in the strip lies in memory already counted; one without a strip
// gets memory of its own.
bool ReadImage(ArchiveReader& reader, DibSection* strip, PixelBudget& budget,
               ArchiveImages& images) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t type = 0;
    if (!reader.ReadI32(width) || !reader.ReadI32(height) || !reader.ReadI32(type) ||
        !SizeAllowed(width, height) || (!strip && !budget.Take(std::int64_t{width} * height))) {
        return false;
    }
    auto image = std::make_unique<OBitmap>(width, height, strip);
    OBitmap& created = *image;
    images.all.push_back(image.get());
    images.unused.push_back(std::move(image));
    const bool pixelsRead = ClipArchive::IsJpeg(type) ? ReadJpeg(reader, created, budget)
                                                      : ReadRaw(reader, created, width, height);
    return pixelsRead && (!ClipArchive::HasMask(type) || ReadMask(reader, created));
}

// The first frame that uses an image takes it; later ones share its pixels.
OBitmap* FrameImage(ArchiveImages& images, int index) {
    auto& owned = images.unused[static_cast<std::size_t>(index)];
    if (owned) {
        return owned.release();
    }
    return new OBitmap(images.all[static_cast<std::size_t>(index)]);
}

bool ReadFrames(ArchiveReader& reader, std::int32_t frameCount, OClip& target,
                ArchiveImages& images) {
    for (std::int32_t i = 0; i < frameCount; ++i) {
        std::int32_t field[7];
        for (std::int32_t& value : field) {
            if (!reader.ReadI32(value)) {
                return false;
            }
        }
        const std::int32_t index = field[2];
        if (index < 0 || index >= static_cast<std::int32_t>(images.all.size())) {
            return false;
        }
        OBitmap* image = FrameImage(images, index);
        image->offsetX = field[0];
        image->offsetY = field[1];
        image->SetColorKey(ClipArchive::MapColorKey(field[3]));
        target.AddFrame(image);
        target.SetFrameAction(field[4], field[5], field[6], i, -1);
    }
    return true;
}

} // namespace

bool OClip::Load(const char* archivePath) {
    Clear();
    Reset();

    // Whatever strip the sprite had may have gone with its images.
    strip = nullptr;

    std::vector<std::uint8_t> bytes;
    if (!platform::ReadWholeFile(archivePath, ClipArchive::kMaxFileBytes, bytes)) {
        return false;
    }
    ArchiveReader reader(bytes);
    const std::uint8_t* magic = reader.Take(ClipArchive::kMagicSize);
    std::int32_t imageCount = 0;
    std::int32_t blockCount = 0;
    std::uint32_t stripSize = 0;
    if (!magic || std::memcmp(magic, ClipArchive::kMagic, ClipArchive::kMagicSize) != 0 ||
        !reader.ReadI32(imageCount) || !reader.ReadI32(blockCount) || !reader.ReadU32(stripSize) ||
        !reader.Take(4) || imageCount > ClipArchive::kMaxImages) {
        return false;
    }

    PixelBudget budget(static_cast<std::int64_t>(bytes.size()));
    const int stripWidth = static_cast<int>(stripSize >> 16);
    const int stripHeight = static_cast<int>(stripSize & 0xFFFF);
    if (!budget.Take(std::int64_t{stripWidth} * stripHeight)) {
        return false;
    }
    if (stripSize != 0) {
        strip = new DibSection;
        strip->Create(stripWidth, stripHeight);
    }
    // Declared before the images so that it lets go of the strip after them.
    const StripHold hold(*this);

    ArchiveImages images;
    for (std::int32_t i = 0; i < imageCount; ++i) {
        if (!ReadImage(reader, strip, budget, images)) {
            return false;
        }
    }

    if (blockCount == 0) {
        for (auto& image : images.unused) {
            image->SetColorKey(-1);
            AddFrame(image.release());
        }
    }
    for (std::int32_t block = 0; block < blockCount; ++block) {
        std::int32_t storedFrames = 0;
        if (!reader.ReadI32(storedFrames)) {
            return false;
        }
        OClip& target = blockCount == 1 ? *this : *AddState();
        if (!ReadFrames(reader, storedFrames, target, images)) {
            return false;
        }
    }
    return true;
}

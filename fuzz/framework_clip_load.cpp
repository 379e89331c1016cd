// Loads arbitrary bytes as a sprite archive with OClip::Load, then shows and
// draws every frame, as a screen would.
//
// The JPEG data of an archive is enciphered, so a mutation of it deciphers
// to noise that the JPEG decoder refuses at its first bytes. Inputs in the
// plain form below therefore have their JPEG streams enciphered by the
// target before loading, so that mutations reach the decoder; every other
// input loads as it is.
//
//   plain form  an archive whose magic is kPlainMagic and whose JPEG records
//               hold u32 length and the plain stream of that length instead
//               of plainLength, storedLength and enciphered bytes
#include "framework/archive/ClipArchiveFormat.h"
#include "framework/image/OBitmap.h"
#include "framework/screen/OClip.h"
#include "framework/writers/ClipArchiveWriter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr char kPlainMagic[] = "kavrilon jpg";

// Rewrites a plain-form input as the archive it stands for, walking it as
// the reader would; what the walk cannot place is copied as it is.
class PlainArchive {
public:
    PlainArchive(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    Bytes Enciphered() {
        out_.assign(ClipArchive::kMagic, ClipArchive::kMagic + ClipArchive::kMagicSize);
        at_ = ClipArchive::kMagicSize;
        std::uint32_t imageCount = 0;
        if (Peek(imageCount)) {
            Copy(ClipArchive::kHeaderSize - ClipArchive::kMagicSize);
            const auto images = std::min<std::uint32_t>(imageCount, ClipArchive::kMaxImages);
            for (std::uint32_t i = 0; i < images; ++i) {
                if (!Image()) {
                    break;
                }
            }
        }
        Copy(size_ - at_);
        return std::move(out_);
    }

private:
    // The little-endian number at offset `skip` from the cursor.
    bool Peek(std::uint32_t& value, std::size_t skip = 0) const {
        if (size_ - at_ < skip + 4) {
            return false;
        }
        const std::uint8_t* p = data_ + at_ + skip;
        value = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                std::uint32_t{p[3]} << 24;
        return true;
    }

    void Copy(std::uint64_t count) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - at_));
        out_.insert(out_.end(), data_ + at_, data_ + at_ + n);
        at_ += n;
    }

    // A side read as a signed number; a negative one holds nothing.
    static std::uint64_t Side(std::uint32_t stored) { return stored > 0x7FFFFFFFu ? 0 : stored; }

    bool Image() {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::uint32_t type = 0;
        if (!Peek(width) || !Peek(height, 4) || !Peek(type, 8)) {
            return false;
        }
        Copy(ClipArchive::kImageHeadSize);
        const std::uint64_t area = Side(width) * Side(height);
        const auto signedType = static_cast<int>(type);
        if (ClipArchive::IsJpeg(signedType)) {
            if (!Jpeg()) {
                return false;
            }
        } else {
            Copy(area * 3);
        }
        if (ClipArchive::HasMask(signedType)) {
            Copy(area);
        }
        return true;
    }

    bool Jpeg() {
        std::uint32_t length = 0;
        if (!Peek(length)) {
            return false;
        }
        at_ += 4;
        const auto size = std::min<std::size_t>(length, size_ - at_);
        std::string error;
        if (!PutJpegRecord(out_, data_ + at_, size, ClipArchive::Key().c_str(), error)) {
            return false;
        }
        at_ += size;
        return true;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    Bytes out_;
};

bool IsPlainForm(const std::uint8_t* data, std::size_t size) {
    return size >= ClipArchive::kMagicSize &&
           std::memcmp(data, kPlainMagic, ClipArchive::kMagicSize) == 0;
}

// The loader reads from a path, so every input goes through a scratch file
// of this process, removed again after each load.
std::string ScratchPath() {
    return "/tmp/fuzz_clip_load_" + std::to_string(getpid()) + ".clp";
}

void DrawFrames(const OClip& clip, OBitmap& target) {
    for (const auto& frame : clip.frames) {
        target.Blit(frame.get(), frame->offsetX, frame->offsetY, nullptr);
    }
    for (const auto& state : clip.states) {
        DrawFrames(*state, target);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = ScratchPath();
    const Bytes enciphered =
        IsPlainForm(data, size) ? PlainArchive(data, size).Enciphered() : Bytes(data, data + size);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return 0;
    }
    std::fwrite(enciphered.data(), 1, enciphered.size(), file);
    std::fclose(file);

    OClip clip;
    clip.Load(path.c_str());
    std::remove(path.c_str());
    OBitmap target(64, 64, nullptr);
    DrawFrames(clip, target);
    clip.SetFrame(1, 1);
    return 0;
}

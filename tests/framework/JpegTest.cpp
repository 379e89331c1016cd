/*
 * Checks loading JPEG pictures into an image, from memory and from a file. Most pictures are
 * painted by a helper, encoded with WriteJpeg and decoded again, then compared within a tolerance
 * because the compression loses detail. The failure cases feed damaged, cut or unsuitable input
 * and check that the load returns false, in several of them also that the image is as it was. Two
 * further tests put images in a shared strip to see when a load keeps its place there. Files are
 * written to the working directory under fixed names.
 */
#include "JpegDamage.h"
#include "PixelWrites.h"
#include "framework/image/DibSection.h"
#include "framework/image/OBitmap.h"
#include "framework/writers/JpegWriter.h"
#include "support/PipeReads.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using fixtures::SetPixel;

using Bytes = std::vector<std::uint8_t>;

// A smooth picture that JPEG keeps close, different in every row and column.
void PaintGradient(OBitmap& image) {
    for (int row = 0; row < image.Height(); ++row) {
        for (int column = 0; column < image.Width(); ++column) {
            // Dividing by the size less one makes the last column reach full red: with 40 columns,
            // column 39 gives 39 * 255 / 39 = 255. The max keeps a picture one pixel wide or high
            // from dividing by zero.
            const int r = column * 255 / std::max(1, image.Width() - 1);
            const int g = row * 255 / std::max(1, image.Height() - 1);
            SetPixel(image, column, row, r << 16 | g << 8 | 0x80);
        }
    }
}

// Noise compresses badly, so a small picture makes a long stream.
void PaintNoise(OBitmap& image) {
    // The fixed start value gives the same noise on every run, and unsigned arithmetic may wrap
    // without harm. The low eight bits are shifted out because in a generator of this kind they
    // repeat after few steps.
    unsigned state = 12345;
    for (int row = 0; row < image.Height(); ++row) {
        for (int column = 0; column < image.Width(); ++column) {
            state = state * 1103515245u + 12345u;
            SetPixel(image, column, row, static_cast<int>(state >> 8 & 0xFFFFFF));
        }
    }
}

// Compares blue, green and red separately, so a small difference in red is not weighed as a huge
// number. The tolerance is inclusive: 0xFF0000 and 0xFB0000 differ by 4 and pass with a tolerance
// of 4.
bool Near(int a, int b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs((a >> shift & 0xFF) - (b >> shift & 0xFF)) > tolerance) {
            return false;
        }
    }
    return true;
}

Bytes Encode(int width, int height, void (*paint)(OBitmap&),
             JpegLayout layout = JpegLayout::Colour) {
    OBitmap picture(width, height, nullptr);
    paint(picture);
    return WriteJpeg(picture, 95, layout);
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    // Opening truncates, so a test may reuse one name for several cases, and an empty byte list
    // still creates a file of length zero. Binary mode keeps bytes that look like line ends from
    // being translated.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

TEST(JpegLoad, TwoByTwoColourPictureLandsTopRowFirstInBlueGreenRedOrder) {
    OBitmap picture(2, 2, nullptr);
    // Red lies above blue, so a load that turned the rows over, or one that swapped the red and
    // blue channels, would show the wrong colour at both pixels checked below.
    SetPixel(picture, 0, 0, 0xFF0000);
    SetPixel(picture, 1, 0, 0xFF0000);
    SetPixel(picture, 0, 1, 0x0000FF);
    SetPixel(picture, 1, 1, 0x0000FF);
    const Bytes stream = WriteJpeg(picture, 100);
    ASSERT_FALSE(stream.empty());

    OBitmap image;
    ASSERT_TRUE(image.LoadJpegMemory(stream.data(), static_cast<int>(stream.size()), nullptr));
    EXPECT_EQ(image.Width(), 2);
    EXPECT_EQ(image.Height(), 2);
    EXPECT_TRUE(Near(image.PixelAt(1, 0), 0xFF0000, 4)) << std::hex << image.PixelAt(1, 0);
    EXPECT_TRUE(Near(image.PixelAt(0, 1), 0x0000FF, 4)) << std::hex << image.PixelAt(0, 1);
}

TEST(JpegLoad, FileAndMemoryGiveTheSamePixels) {
    OBitmap source(40, 30, nullptr);
    PaintGradient(source);
    const Bytes stream = WriteJpeg(source, 95);
    WriteFile("gradient.jpg", stream);

    OBitmap fromMemory;
    OBitmap fromFile;
    ASSERT_TRUE(fromMemory.LoadJpegMemory(stream.data(), static_cast<int>(stream.size()), nullptr));
    ASSERT_TRUE(fromFile.LoadJpegFile("gradient.jpg", nullptr));
    ASSERT_EQ(fromFile.Width(), 40);
    ASSERT_EQ(fromFile.Height(), 30);
    for (int row = 0; row < 30; ++row) {
        for (int column = 0; column < 40; ++column) {
            // The two ways of loading must agree exactly, as they decode the same stream. Against
            // the source a difference of up to 12 a channel is allowed for what the compression
            // loses.
            ASSERT_EQ(fromFile.PixelAt(column, row), fromMemory.PixelAt(column, row));
            ASSERT_TRUE(Near(fromFile.PixelAt(column, row), source.PixelAt(column, row), 12))
                << column << "," << row;
        }
    }
}

TEST(JpegLoad, BadInputFailsAndLeavesTheImageAlone) {
    const Bytes good = Encode(8, 8, PaintGradient);
    const Bytes garbage{'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'};
    const Bytes startOnly{0xFF, 0xD8};
    Bytes headerOnly(good.begin(), good.begin() + 20);
    // The size is kept apart from the bytes so that the two can disagree: sizes 0 and -5 go with a
    // good stream, and the null case claims ten bytes.
    const struct {
        const char* what;
        const Bytes* bytes;
        int size;
    } cases[] = {
        {"null data", nullptr, 10},           {"size 0", &good, 0},
        {"negative size", &good, -5},         {"not a JPEG", &garbage, 10},
        {"start marker only", &startOnly, 2}, {"cut inside the header", &headerOnly, 20},
    };
    for (const auto& c : cases) {
        // A known size and colour make it visible if a failed load has already replaced or painted
        // the image.
        OBitmap image(3, 3, nullptr);
        image.fillColor = 0x123456;
        image.Fill(nullptr);
        const void* data = c.bytes ? c.bytes->data() : nullptr;
        EXPECT_FALSE(image.LoadJpegMemory(data, c.size, nullptr)) << c.what;
        EXPECT_EQ(image.Width(), 3) << c.what;
        EXPECT_EQ(image.PixelAt(2, 2), 0x123456) << c.what;
    }
}

TEST(JpegLoad, MissingEmptyOrFolderFileFails) {
    WriteFile("empty.jpg", {});
    // With -p the command also succeeds when the folder is left over from an earlier run.
    std::system("mkdir -p folder.jpg");
    for (const char* path : {"missing.jpg", "empty.jpg", "folder.jpg"}) {
        OBitmap image;
        EXPECT_FALSE(image.LoadJpegFile(path, nullptr)) << path;
        EXPECT_FALSE(image.HasPixels()) << path;
    }
}

// A picture named in the help's markup may be a pipe: it is no picture, and
// the help must not wait for something to write to it.
TEST(JpegLoad, APipeFailsWithoutWaitingForAWriter) {
    // Clears away whatever an earlier run left under this name before the pipe is set up.
    std::filesystem::remove("pipe.jpg");
    const test_support::PipeRead read = test_support::ReadFromPipe("pipe.jpg", [] {
        OBitmap image;
        return image.LoadJpegFile("pipe.jpg", nullptr);
    });
    std::filesystem::remove("pipe.jpg");
    EXPECT_TRUE(read.returned) << "the reader waited on the pipe";
    EXPECT_FALSE(read.result);
}

TEST(JpegLoad, StreamsCutShortOrDamagedFail) {
    const Bytes noise = Encode(64, 64, PaintNoise);
    // Makes sure that the cut at 4096 bytes loses more than half of the stream.
    ASSERT_GT(noise.size(), 8192u);
    const Bytes plain = fixtures::PlainColourJpeg(64, 64);
    // The second cut takes off just the two bytes of the end marker, so even a stream whose
    // picture data is complete must be refused without it.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"cut at one input buffer", fixtures::CutJpeg(noise, 4096)},
        {"cut before the end marker", fixtures::CutJpeg(noise, noise.size() - 2)},
        {"one bit flipped", fixtures::FlipBitInPictureData(plain)},
    };
    for (const auto& c : cases) {
        WriteFile("damaged.jpg", c.bytes);
        for (bool fromFile : {false, true}) {
            OBitmap image;
            const bool loaded =
                fromFile ? image.LoadJpegFile("damaged.jpg", nullptr)
                         : image.LoadJpegMemory(c.bytes.data(), static_cast<int>(c.bytes.size()),
                                                nullptr);
            EXPECT_FALSE(loaded) << c.what << ", from file " << fromFile;
        }
    }
    // The undamaged streams have to load, which shows that the failures above come from the damage
    // and not from the pictures themselves.
    for (const Bytes* whole : {&noise, &plain}) {
        OBitmap image;
        EXPECT_TRUE(image.LoadJpegMemory(whole->data(), static_cast<int>(whole->size()), nullptr));
    }
}

TEST(JpegLoad, PictureOfTheImagesSizeIsDecodedInPlace) {
    const Bytes stream = Encode(10, 6, PaintGradient);
    // The images placed in the strip share it, and its users field counts them.
    auto* strip = new DibSection;
    ASSERT_TRUE(strip->Create(30, 8));
    OBitmap before(5, 8, strip);
    OBitmap image(10, 6, strip);
    image.offsetX = 4;
    image.colorKey = 0x00FF00;
    image.alphaLevel = 9;
    ASSERT_TRUE(image.LoadJpegMemory(stream.data(), static_cast<int>(stream.size()), nullptr));
    EXPECT_EQ(image.pixels->strip, strip);
    // The neighbour made first is 5 pixels wide, so this image starts at column 5. Decoding in
    // place must keep that position as well as the strip itself.
    EXPECT_EQ(image.pixels->stripX, 5);
    EXPECT_EQ(strip->users, 2);
    EXPECT_EQ(image.offsetX, 4);
    EXPECT_EQ(image.colorKey, 0x00FF00);
    EXPECT_EQ(image.alphaLevel, 9);
    EXPECT_EQ(before.PixelAt(4, 7), 0xFFFFFF) << "the neighbour in the strip is untouched";
}

TEST(JpegLoad, PictureOfAnotherSizeGetsMemoryOfItsOwn) {
    const Bytes stream = Encode(10, 6, PaintGradient);
    auto* strip = new DibSection;
    ASSERT_TRUE(strip->Create(30, 8));
    OBitmap keeper(5, 8, strip);
    // Only the width differs from the stream's 10 x 6, which is enough to make the load give up
    // the place in the strip.
    OBitmap image(12, 6, strip);
    image.offsetY = -2;
    ASSERT_TRUE(image.LoadJpegMemory(stream.data(), static_cast<int>(stream.size()), nullptr));
    EXPECT_EQ(image.Width(), 10);
    EXPECT_NE(image.pixels->strip, strip);
    // The count falls from two to one, leaving just the keeper. Without that release the strip
    // would still count an image that no longer uses it.
    EXPECT_EQ(strip->users, 1);
    EXPECT_EQ(image.offsetY, -2);
}

TEST(JpegLoad, GreyscaleIsSpreadOverTheChannelsAndCmykIsRefused) {
    const Bytes grey = Encode(16, 16, PaintGradient, JpegLayout::Grey);
    OBitmap image;
    ASSERT_TRUE(image.LoadJpegMemory(grey.data(), static_cast<int>(grey.size()), nullptr));
    ASSERT_EQ(image.Width(), 16);
    for (int i = 0; i < 16; ++i) {
        const int pixel = image.PixelAt(i, 15 - i);
        // Multiplying the low byte by 0x010101 copies it into all three channels, 0x5A becoming
        // 0x5A5A5A, so the two sides are equal only for a true grey.
        EXPECT_EQ(pixel, (pixel & 0xFF) * 0x010101) << i;
    }

    const Bytes cmyk = Encode(16, 16, PaintGradient, JpegLayout::Cmyk);
    OBitmap untouched(4, 4, nullptr);
    EXPECT_FALSE(untouched.LoadJpegMemory(cmyk.data(), static_cast<int>(cmyk.size()), nullptr));
    EXPECT_EQ(untouched.Width(), 4);
}

TEST(JpegLoad, AbsurdFrameSizeIsRefusedBeforeDecoding) {
    Bytes stream = Encode(8, 8, PaintGradient);
    // The start-of-frame segment holds the height and width after its length
    // and precision bytes.
    size_t frame = 0;
    for (size_t i = 0; i + 1 < stream.size(); ++i) {
        if (stream[i] == 0xFF && stream[i + 1] == 0xC0) {
            frame = i;
            break;
        }
    }
    // Zero can stand for "not found" because a JPEG stream begins with its start marker, 0xFF
    // 0xD8, and no frame can start there.
    ASSERT_NE(frame, 0u);
    // 32767 x 32767 is within the format's limits but far beyond any picture.
    for (size_t i = frame + 5; i < frame + 9; i += 2) {
        // Each pass writes one big-endian number, 0x7FFF or 32767: first the height at frame + 5
        // and + 6, then the width at frame + 7 and + 8.
        stream[i] = 0x7F;
        stream[i + 1] = 0xFF;
    }
    OBitmap image;
    EXPECT_FALSE(image.LoadJpegMemory(stream.data(), static_cast<int>(stream.size()), nullptr));
    EXPECT_FALSE(image.HasPixels());
}

} // namespace

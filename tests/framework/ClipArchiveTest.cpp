/*
 * Tests the clip archive in both directions: contents built in memory are encoded by the writer,
 * saved to a file, loaded into an OClip and compared pixel by pixel. Damage is done to the encoded
 * bytes between writing and loading, at offsets that hold for one particular archive shape. Loads
 * that might ask for much memory run in a child process, where their peak can be measured. The
 * last tests turn to the writer, to what it refuses and to the key it enciphers with.
 */
#include "JpegDamage.h"
#include "framework/archive/ClipArchiveFormat.h"
#include "framework/image/DibSection.h"
#include "framework/image/OBitmap.h"
#include "framework/screen/OClip.h"
#include "framework/writers/ClipArchiveWriter.h"
#include "framework/writers/JpegWriter.h"
#include "support/ChildProcess.h"
#include "support/OversizedFiles.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A picture whose every pixel differs from its neighbours; smooth enough for
// JPEG to keep it close.
ClipPicture Picture(int width, int height, int seed, ClipStorage storage = ClipStorage::Raw) {
    // Pixels go in row by row from the top, blue first and without padding. Seed 1, row 2, column
    // 3 gives blue 40 + 16 = 56, green 24 and red 200 - 30 = 170. The seed changes blue and red,
    // so pictures loaded in the wrong order do not match.
    ClipPicture picture;
    picture.width = width;
    picture.height = height;
    picture.storage = storage;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            picture.pixels.push_back(static_cast<std::uint8_t>(seed * 40 + row * 8));
            picture.pixels.push_back(static_cast<std::uint8_t>(column * 8));
            picture.pixels.push_back(static_cast<std::uint8_t>(200 - seed * 30));
        }
    }
    return picture;
}

Bytes Mask(int width, int height) {
    Bytes mask;
    for (int i = 0; i < width * height; ++i) {
        // The cast wraps at 256, so entry 37 is 259 - 256 = 3. Neighbouring entries differ, which
        // makes a shifted or flipped mask show up.
        mask.push_back(static_cast<std::uint8_t>(i * 7));
    }
    return mask;
}

// Builds the number PixelAt would return for this pixel, with the first stored byte as the lowest.
int ExpectedPixel(const ClipPicture& picture, int column, int row) {
    const std::uint8_t* p = picture.pixels.data() + (row * picture.width + column) * 3;
    return p[0] | p[1] << 8 | p[2] << 16;
}

// Compares channel by channel, since the distance between whole numbers says little: 0x0000FF and
// 0x000100 differ by 1 but are far apart in blue. The answer -1 for a missing pixel would pass as
// white here, so ExpectPixels checks HasPixels first.
bool Near(int a, int b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs((a >> shift & 0xFF) - (b >> shift & 0xFF)) > tolerance) {
            return false;
        }
    }
    return true;
}

// A writer error fails the test but does not stop it, and the bytes are returned as they are.
Bytes Encode(const ClipArchiveContents& contents) {
    Bytes bytes;
    std::string error;
    EXPECT_TRUE(WriteClipArchive(contents, bytes, error)) << error;
    return bytes;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    // Binary mode keeps the bytes from being translated. The stream closes at the end of the
    // function, so the data is written out before the file is loaded.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Writes the value lowest byte first, so 0x0102 becomes 02 01 00 00. An offset past the end makes
// at() throw instead of writing outside the vector.
void PatchU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Tests run side by side in one folder, so each writes a file of its own.
std::string ArchivePath() {
    return std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".clp";
}

// The clip comes back even when the load failed, so that a test can look at what is left in it.
// Repeated calls within one test overwrite the same file.
std::unique_ptr<OClip> LoadBytes(const Bytes& bytes, bool* loaded) {
    const std::string path = ArchivePath();
    WriteFile(path, bytes);
    auto clip = std::make_unique<OClip>();
    *loaded = clip->Load(path.c_str());
    return clip;
}

std::unique_ptr<OClip> LoadContents(const ClipArchiveContents& contents) {
    bool loaded = false;
    auto clip = LoadBytes(Encode(contents), &loaded);
    EXPECT_TRUE(loaded);
    return clip;
}

// A tolerance of 0 asks for exact pixels; JPEG pictures need some room. A failed ASSERT leaves
// this helper, not the test that called it.
void ExpectPixels(const OBitmap& image, const ClipPicture& picture, int tolerance) {
    ASSERT_EQ(image.Width(), picture.width);
    ASSERT_EQ(image.Height(), picture.height);
    ASSERT_TRUE(image.HasPixels());
    for (int row = 0; row < picture.height; ++row) {
        for (int column = 0; column < picture.width; ++column) {
            const int expected = ExpectedPixel(picture, column, row);
            ASSERT_TRUE(Near(image.PixelAt(column, row), expected, tolerance))
                << std::hex << image.PixelAt(column, row) << " != " << expected << " at "
                << std::dec << column << "," << row;
        }
    }
}

// The plane is bottom-up; the mask in the file is top-down.
void ExpectPlane(const OBitmap& image, const Bytes& mask) {
    const std::uint8_t* plane = image.pixels->alphaPlane.get();
    ASSERT_NE(plane, nullptr);
    const int w = image.Width();
    const int h = image.Height();
    for (int row = 0; row < h; ++row) {
        for (int column = 0; column < w; ++column) {
            // Row 0 of the mask is compared with plane row h - 1.
            ASSERT_EQ(plane[(h - 1 - row) * w + column], mask[row * w + column]);
        }
    }
    // The spare row and the one byte after it hold 255, the value that draws nothing. A 16x9 image
    // has 144 mask bytes and 17 of these.
    for (int i = w * h; i < w * h + w + 1; ++i) {
        ASSERT_EQ(plane[i], 255) << "spare row";
    }
}

TEST(ClipArchive, WithoutBlocksEveryImageIsAFrameKeyedOnItsTopLeftPixel) {
    ClipArchiveContents contents;
    for (int i = 0; i < 3; ++i) {
        // The widths are 4, 5 and 6, so the clip's width must be that of the widest frame.
        contents.pictures.push_back(Picture(4 + i, 3, i));
    }
    auto clip = LoadContents(contents);
    ASSERT_EQ(clip->frames.size(), 3u);
    EXPECT_TRUE(clip->states.empty());
    EXPECT_EQ(clip->width, 6);
    EXPECT_EQ(clip->height, 3);
    for (int i = 0; i < 3; ++i) {
        const OBitmap& frame = *clip->frames[i];
        ExpectPixels(frame, contents.pictures[i], 0);
        // With no block there is no stored key, and each frame gets the colour of its own corner.
        EXPECT_EQ(frame.colorKey, ExpectedPixel(contents.pictures[i], 0, 0));
        EXPECT_EQ(frame.action, 0);
        EXPECT_EQ(frame.offsetX, 0);
    }
    EXPECT_EQ(clip->strip, nullptr);
    EXPECT_EQ(clip->frameDelay, 100);
    // One full frame delay moves the clip on by one frame.
    clip->Tick(100);
    EXPECT_EQ(clip->currentFrame, 1);
}

TEST(ClipArchive, EveryImageTypeLoadsWithAndWithoutStrip) {
    // Raw storage must come back exactly, while JPEG may be off by 10 in each channel. The types
    // given here replace the picture's own setting where they are not -1.
    const struct {
        const char* what;
        ClipStorage storage;
        bool mask;
        int type;
        int tolerance;
    } cases[] = {
        {"raw", ClipStorage::Raw, false, -1, 0},
        {"raw with mask", ClipStorage::Raw, true, -1, 0},
        {"raw type 5", ClipStorage::Raw, true, 5, 0},
        {"raw type 6", ClipStorage::Raw, true, 6, 0},
        {"raw type 7", ClipStorage::Raw, false, 7, 0},
        {"raw type -9", ClipStorage::Raw, false, -9, 0},
        {"JPEG", ClipStorage::Jpeg, false, -1, 10},
        {"JPEG with mask", ClipStorage::Jpeg, true, -1, 10},
    };
    for (bool strip : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (strip ? " in a strip" : ""));
            ClipArchiveContents contents;
            contents.strip = strip;
            // The first picture stays the same in all cases. Its width of 5 decides where the
            // second one starts in a strip.
            contents.pictures.push_back(Picture(5, 7, 0));
            contents.pictures.push_back(Picture(16, 9, 1, c.storage));
            if (c.mask) {
                contents.pictures.back().mask = Mask(16, 9);
            }
            contents.pictures.back().type = c.type;
            // A single block with one frame for each picture, in picture order.
            contents.blocks = {{ClipFrame{0}, ClipFrame{1}}};
            auto clip = LoadContents(contents);
            ASSERT_EQ(clip->frames.size(), 2u);
            const OBitmap& image = *clip->frames[1];
            ExpectPixels(image, contents.pictures[1], c.tolerance);
            if (c.mask) {
                ExpectPlane(image, contents.pictures[1].mask);
            } else {
                EXPECT_EQ(image.pixels->alphaPlane, nullptr);
            }
            // Checked after the second picture, because both may share one strip and writing the
            // second must not spill into the first.
            ExpectPixels(*clip->frames[0], contents.pictures[0], 0);
            if (strip) {
                ASSERT_NE(clip->strip, nullptr);
                // The strip is as wide as both pictures together, 5 + 16, and as high as the
                // taller one.
                EXPECT_EQ(clip->strip->width, 21);
                EXPECT_EQ(clip->strip->height, 9);
                EXPECT_EQ(clip->frames[0]->pixels->strip, clip->strip);
                EXPECT_EQ(image.pixels->strip, clip->strip);
                EXPECT_EQ(image.pixels->stripX, 5);
            } else {
                EXPECT_EQ(clip->strip, nullptr);
                // Without a common strip each image has a memory block to itself.
                EXPECT_NE(image.pixels->strip, clip->frames[0]->pixels->strip);
            }
        }
    }
}

TEST(ClipArchive, OneBlockGivesTheSpriteItsFramesWithOffsetsKeysAndActions) {
    ClipArchiveContents contents;
    contents.pictures.push_back(Picture(3, 3, 0));
    contents.pictures.push_back(Picture(8, 2, 1));
    const int topLeft = ExpectedPixel(contents.pictures[0], 0, 0);
    // Keys from 0 to 0xFFFFFF are kept as stored. -1 and values above 0xFFFFFF are replaced by the
    // top left pixel's colour, while -2 stays and matches no pixel.
    const struct {
        int stored, expected;
    } keys[] = {{0xFF00FF, 0xFF00FF},  {0, 0},  {-1, topLeft}, {0x01000000, topLeft},
                {0x7FFFFFFF, topLeft}, {-2, -2}};
    std::vector<ClipFrame> block;
    for (int i = 0; i < 6; ++i) {
        // The fields are image, x offset, y offset, key, action and two parameters. Frame 3 gets
        // offset 1,30, action 3 and the parameters 103 and -3.
        block.push_back(ClipFrame{0, i - 2, 10 * i, keys[i].stored, i % 6, i + 100, -i});
    }
    // Brings in the second picture, 8x2 against 3x3. The clip's width then comes from one picture
    // and its height from the other.
    block.push_back(ClipFrame{1, 0, 0, -2, 3, 2, -1});
    contents.blocks = {block};
    auto clip = LoadContents(contents);
    ASSERT_EQ(clip->frames.size(), 7u);
    EXPECT_TRUE(clip->states.empty());
    EXPECT_EQ(clip->width, 8);
    EXPECT_EQ(clip->height, 3);
    for (int i = 0; i < 6; ++i) {
        const OBitmap& frame = *clip->frames[i];
        EXPECT_EQ(frame.offsetX, i - 2);
        EXPECT_EQ(frame.offsetY, 10 * i);
        EXPECT_EQ(frame.colorKey, keys[i].expected) << "stored key " << std::hex << keys[i].stored;
        EXPECT_EQ(frame.action, i % 6);
        EXPECT_EQ(frame.param1, i + 100);
        EXPECT_EQ(frame.param2, -i);
    }
    EXPECT_EQ(clip->frames[6]->action, 3);
    EXPECT_EQ(clip->layers[0], clip->frames[0].get());
}

TEST(ClipArchive, FramesUsingOneImageSharePixelsAndUnusedImagesAreDropped) {
    ClipArchiveContents contents;
    contents.strip = true;
    for (int i = 0; i < 4; ++i) {
        contents.pictures.push_back(Picture(4, 4, i));
    }
    // Picture 2 is used twice, picture 0 once, and pictures 1 and 3 not at all.
    contents.blocks = {{ClipFrame{2, 1, 1, 0xFF0000}, ClipFrame{0}, ClipFrame{2, 7, 8, -1, 1}}};
    auto clip = LoadContents(contents);
    ASSERT_EQ(clip->frames.size(), 3u);
    const OBitmap& first = *clip->frames[0];
    const OBitmap& again = *clip->frames[2];
    // The two frames share pixels and nothing else: each keeps its own offset, key and action, and
    // the stored -1 of the second is resolved from the shared pixels.
    EXPECT_EQ(first.pixels, again.pixels);
    EXPECT_EQ(first.pixels->extraRefs, 1);
    EXPECT_EQ(first.offsetX, 1);
    EXPECT_EQ(first.colorKey, 0xFF0000);
    EXPECT_EQ(again.offsetX, 7);
    EXPECT_EQ(again.offsetY, 8);
    EXPECT_EQ(again.colorKey, ExpectedPixel(contents.pictures[2], 0, 0));
    EXPECT_EQ(again.action, 1);
    EXPECT_EQ(first.action, 0);
    ASSERT_NE(clip->strip, nullptr);
    EXPECT_EQ(clip->strip->users, 2) << "images 1 and 3 were deleted";
    // Places in the strip are given out before unused images are dropped. Picture 2 therefore
    // stays behind two pictures of width 4, at column 8, though picture 1 is gone.
    EXPECT_EQ(first.pixels->stripX, 8);
}

TEST(ClipArchive, SeveralBlocksMakeStatesAndLayerZeroIsTheLastBlocksFirstFrame) {
    ClipArchiveContents contents;
    for (int i = 0; i < 3; ++i) {
        // The sizes are 2x2, 3x4 and 4x6, so the largest picture decides the clip's size even
        // though the last block is the one that uses it.
        contents.pictures.push_back(Picture(2 + i, 2 + 2 * i, i));
    }
    contents.blocks = {{ClipFrame{0}, ClipFrame{1}},
                       {ClipFrame{1, 0, 0, -2, 4, 0, 1000}},
                       {ClipFrame{2}, ClipFrame{0}}};
    auto clip = LoadContents(contents);
    // With more than one block the frames belong to the states, and the clip's own list stays
    // empty.
    EXPECT_TRUE(clip->frames.empty());
    ASSERT_EQ(clip->states.size(), 3u);
    EXPECT_EQ(clip->stateCount, 3);
    EXPECT_EQ(clip->currentState, 0);
    EXPECT_EQ(clip->frameCount, 0);
    EXPECT_EQ(clip->states[0]->frames.size(), 2u);
    EXPECT_EQ(clip->states[1]->frames.size(), 1u);
    EXPECT_EQ(clip->states[1]->frames[0]->param2, 1000);
    EXPECT_EQ(clip->states[1]->parent, clip.get());
    EXPECT_EQ(clip->layers[0], clip->states[2]->frames[0].get());
    EXPECT_EQ(clip->width, 4);
    EXPECT_EQ(clip->height, 6);
    // Picture 0 appears in the first and the last block, so sharing reaches across states.
    EXPECT_EQ(clip->states[2]->frames[1]->pixels, clip->states[0]->frames[0]->pixels);
}

TEST(ClipArchive, EmptyArchivesLoad) {
    // The last case has two pictures that no frame names. Both are dropped, and the strip goes
    // with them.
    const struct { int pictures, blocks; } cases[] = {{0, 0}, {0, 1}, {2, 2}};
    for (const auto& c : cases) {
        ClipArchiveContents contents;
        contents.strip = true;
        for (int i = 0; i < c.pictures; ++i) {
            contents.pictures.push_back(Picture(3, 3, i));
        }
        contents.blocks.resize(static_cast<std::size_t>(c.blocks));
        auto clip = LoadContents(contents);
        EXPECT_TRUE(clip->frames.empty());
        // A single empty block makes no state, while two empty blocks make two.
        EXPECT_EQ(clip->states.size(), c.blocks > 1 ? 2u : 0u);
        EXPECT_EQ(clip->strip, nullptr) << "a strip no image stands in is freed";
    }
}

// An archive of two pictures and one block of three frames, the last of
// which names an image that does not exist.
ClipArchiveContents TwoGoodFramesThenABadIndex() {
    ClipArchiveContents contents;
    contents.strip = true;
    contents.pictures = {Picture(4, 4, 0), Picture(4, 4, 1, ClipStorage::Jpeg)};
    // With two pictures the valid indexes are 0 and 1, so the last frame is just past the end.
    contents.blocks = {{ClipFrame{0}, ClipFrame{1}, ClipFrame{2}}};
    return contents;
}

TEST(ClipArchive, BadImageIndexFailsAndKeepsTheFramesBefore) {
    auto clip = std::make_unique<OClip>();
    clip->x = 40;
    clip->frameDelay = 7;
    bool loaded = true;
    clip = LoadBytes(Encode(TwoGoodFramesThenABadIndex()), &loaded);
    EXPECT_FALSE(loaded);
    ASSERT_EQ(clip->frames.size(), 2u);
    EXPECT_EQ(clip->frameDelay, 100);
    EXPECT_EQ(clip->x, 0.0);

    ClipArchiveContents negative = TwoGoodFramesThenABadIndex();
    // Tries the other side of the range. Again the two frames before the bad one must remain.
    negative.blocks[0][2].image = -1;
    clip = LoadBytes(Encode(negative), &loaded);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(clip->frames.size(), 2u);
}

// The same archive with its last frame pointing at picture 1. The number of pictures and frames is
// unchanged.
ClipArchiveContents ThreeGoodFrames() {
    ClipArchiveContents contents = TwoGoodFramesThenABadIndex();
    contents.blocks[0][2].image = 1;
    return contents;
}

// Offsets in an archive of these two shapes.
constexpr std::size_t kImageCount = 12;
constexpr std::size_t kBlockCount = 16;
constexpr std::size_t kStripSize = 20;
// The header takes 28 bytes and the first picture's record follows at once, width in its first
// four bytes and height in the next four.
constexpr std::size_t kFirstRecord = 28;
// The first record has 12 bytes of fields and 4 * 4 * 3 = 48 bytes of raw pixels, so the second
// starts at 28 + 60 = 88. This holds as long as the first picture is raw, 4x4 and without a mask.
constexpr std::size_t kSecondRecord = kFirstRecord + 12 + 4 * 4 * 3;
// The JPEG record has its plain length at 100 and its stored length at 104, and the enciphered
// bytes begin at 108.
constexpr std::size_t kPlainLength = kSecondRecord + 12;
constexpr std::size_t kStoredLength = kPlainLength + 4;

TEST(ClipArchive, DamagedArchivesFailCleanly) {
    const Bytes good = Encode(ThreeGoodFrames());
    bool goodLoads = false;
    // The undamaged archive has to load first; otherwise the failures below would prove nothing.
    LoadBytes(good, &goodLoads);
    ASSERT_TRUE(goodLoads);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    // Starts from a fresh copy of the good bytes, so that each case has one fault and a failure
    // points to it.
    auto patched = [&](const char* what, std::size_t at, std::uint32_t value) {
        Bytes bytes = good;
        PatchU32(bytes, at, value);
        cases.push_back({what, bytes});
    };
    cases.push_back({"empty file", {}});
    // One byte short of the 28-byte header.
    cases.push_back({"header only in part", Bytes(good.begin(), good.begin() + 27)});
    // Ends inside the 12 bytes of fields that open the first record.
    cases.push_back({"10 bytes after the header", Bytes(good.begin(), good.begin() + 38)});
    cases.push_back(
        {"cut inside the JPEG bytes", Bytes(good.begin(), good.begin() + kStoredLength + 20)});
    {
        Bytes bytes = good;
        // The last byte before the image count at offset 12.
        bytes[11] = 'P';
        cases.push_back({"wrong magic", bytes});
    }
    patched("1001 images", kImageCount, 1001);
    patched("plain length 0", kPlainLength, 0);
    patched("stored length 7", kStoredLength, 7);
    patched("stored length 0", kStoredLength, 0);
    // This length is itself a multiple of 8, so that rule does not catch it and the comparison
    // with the file's end has to.
    patched("stored length past the end", kStoredLength, 0xFFFFFFF0u);
    // Takes the low two bytes of the real length, a multiple of 8, and subtracts 1.
    patched("stored length not a multiple of 8", kStoredLength,
            (good[kStoredLength] | good[kStoredLength + 1] << 8) - 1);
    patched("negative width", kFirstRecord, 0xFFFFFFFFu);
    patched("negative height", kFirstRecord + 4, 0x80000000u);
    // The height is still 4, and 0x7FFFFFFF * 4 does not fit in 32 bits.
    patched("width times height overflows", kFirstRecord, 0x7FFFFFFF);
    {
        Bytes bytes = good;
        // Height 0 makes the area zero, so a limit on the area alone would let this width through.
        PatchU32(bytes, kFirstRecord, 0x62700498);
        PatchU32(bytes, kFirstRecord + 4, 0);
        cases.push_back({"huge width of no area", bytes});
    }
    patched("huge strip", kStripSize, 0xFFFFFFFFu);
    patched("many blocks", kBlockCount, 0x7FFFFFFF);
    for (const Case& c : cases) {
        // Preset to the wrong answer, so the check depends on what the load reports.
        bool loaded = true;
        auto clip = LoadBytes(c.bytes, &loaded);
        EXPECT_FALSE(loaded) << c.what;
        // A failed load may leave frames behind, but no more than the archive's three.
        EXPECT_LE(clip->frames.size(), 3u) << c.what;
    }

    Bytes plainLength = good;
    // Rebuilds the low two bytes of the length and adds 1. The JPEG data itself stays whole, so it
    // is the comparison of the two lengths that must fail the load.
    PatchU32(plainLength, kPlainLength, good[kPlainLength] + 1u + (good[kPlainLength + 1] << 8));
    bool loaded = true;
    LoadBytes(plainLength, &loaded);
    EXPECT_FALSE(loaded) << "plain length differs from the deciphered length";
}

TEST(ClipArchive, DamagedJpegPictureFailsTheLoad) {
    // The undamaged stream is the control case: the same archive around it has to load.
    const Bytes whole = fixtures::PlainColourJpeg(64, 48);
    const struct {
        const char* what;
        Bytes stream;
        bool loads;
    } cases[] = {
        {"whole", whole, true},
        {"cut short", fixtures::CutJpeg(whole, whole.size() - 4), false},
        {"one bit flipped", fixtures::FlipBitInPictureData(whole), false},
    };
    for (const auto& c : cases) {
        ClipArchiveContents contents;
        ClipPicture picture;
        picture.width = 64;
        picture.height = 48;
        picture.storage = ClipStorage::Jpeg;
        // A ready-made stream takes the place of pixels, which lets the test put damaged JPEG data
        // into an otherwise correct archive.
        picture.jpegStream = c.stream;
        contents.pictures = {picture};
        contents.blocks = {{ClipFrame{0}}};
        // Starts as the opposite of the expected answer.
        bool loaded = !c.loads;
        LoadBytes(Encode(contents), &loaded);
        EXPECT_EQ(loaded, c.loads) << c.what;
    }
}

// Forty 4000x4000 pictures would take 1.9 GB. Their streams are valid and
// the archive large, so only the absolute bound stops it; cut to their first
// kilobyte, they make a small archive that the bound in proportion to its
// size stops before any picture gets memory.
TEST(ClipArchive, ArchiveAskingForTooMuchMemoryIsRefusedWithinTheBound) {
    constexpr int kSide = 4000;
    constexpr std::int64_t kMiB = 1 << 20;
    OBitmap grey(kSide, kSide, nullptr);
    grey.fillColor = 0x808080;
    grey.Fill(nullptr);
    const Bytes stream = WriteJpeg(grey, 50, JpegLayout::Grey);
    // Lets go of the big picture's memory, 4000 * 4000 * 3 = 48 million bytes, once its stream is
    // made.
    grey.Create(1, 1, -1, nullptr);
    ASSERT_FALSE(stream.empty());
    // One picture alone has to be within the limit, so that the refusal comes from their total and
    // not from a single size.
    ASSERT_LE(std::int64_t{kSide} * kSide, ClipArchive::kMaxPixels);

    const struct {
        const char* what;
        Bytes stream;
        // The memory that pictures may take before the load gives up: three bytes for each allowed
        // pixel, or none at all for the small archive.
        std::int64_t pictureMemory;
    } cases[] = {
        {"large archive", stream, ClipArchive::kMaxPixels * 3},
        {"small archive", fixtures::CutJpeg(stream, 1000), 0},
    };
    for (const auto& c : cases) {
        ClipArchiveContents contents;
        ClipPicture picture;
        picture.width = kSide;
        picture.height = kSide;
        picture.storage = ClipStorage::Jpeg;
        picture.jpegStream = c.stream;
        contents.pictures.assign(40, picture);
        const Bytes bytes = Encode(contents);
        const std::string path = ArchivePath();
        WriteFile(path, bytes);
        // Runs in a child so that its peak growth is that of the load alone, without the archive
        // building done above.
        const auto outcome = test_support::RunInChild([&] { return OClip().Load(path.c_str()); });
        ASSERT_TRUE(outcome.finished) << c.what;
        EXPECT_FALSE(outcome.result) << c.what;
        // Allows for the pictures, one copy of the file and 32 MiB for everything else.
        const std::int64_t bound =
            c.pictureMemory + static_cast<std::int64_t>(bytes.size()) + 32 * kMiB;
        // Where the peak cannot be measured, the refusal above is still checked.
        if (test_support::kPeakMemoryIsMeasured) {
            EXPECT_LT(outcome.peakGrowthBytes, bound)
                << c.what << ": " << outcome.peakGrowthBytes / kMiB << " MiB for a file of "
                << bytes.size() / kMiB << " MiB";
        }
    }
}

TEST(ClipArchive, FileOverTheCapIsRefusedWithoutBeingRead) {
    const auto reads = test_support::ReadOversizedFiles(
        ClipArchive::kMaxFileBytes, [](const char* path) { return OClip().Load(path); });
    for (const auto& read : reads) {
        ASSERT_TRUE(read.outcome.finished) << read.file;
        EXPECT_FALSE(read.outcome.result) << read.file;
        // A refusal alone could also come after reading the whole file; the low memory use shows
        // that it came before.
        EXPECT_TRUE(test_support::TookLittleMemory(read)) << read.file << ": " << read.extraBytes;
    }
}

TEST(ClipArchive, MissingFileOrFolderFails) {
    // A folder exists under its name but has no archive to read. The -p option keeps mkdir from
    // failing when an earlier run has left the folder there.
    std::system("mkdir -p folder.clp");
    for (const char* path : {"missing.clp", "folder.clp"}) {
        OClip clip;
        EXPECT_FALSE(clip.Load(path)) << path;
        EXPECT_TRUE(clip.IsEmpty());
    }
}

TEST(ClipArchive, ImageCount1001FailsBeforeAnyImageIsRead) {
    ClipArchiveContents contents;
    // One more than the limit; the same archive with 1000 pictures loads below. The pictures carry
    // no pixels, which keeps the file small, and without blocks each becomes a frame.
    contents.pictures.resize(1001);
    bool loaded = true;
    auto clip = LoadBytes(Encode(contents), &loaded);
    EXPECT_FALSE(loaded);
    contents.pictures.resize(1000);
    clip = LoadBytes(Encode(contents), &loaded);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(clip->frames.size(), 1000u);
}

TEST(ClipArchive, MaskOfAJpegOfAnotherSizeFollowsTheDecodedPicture) {
    ClipArchiveContents contents;
    contents.pictures = {Picture(8, 6, 0, ClipStorage::Jpeg)};
    contents.pictures[0].mask = Mask(8, 6);
    contents.blocks = {{ClipFrame{0}}};
    Bytes bytes = Encode(contents);
    // The record now claims 12x10, while the JPEG and its mask are still 8x6. The patch comes
    // after encoding, so the stored data keeps its real size.
    PatchU32(bytes, kFirstRecord, 12);
    PatchU32(bytes, kFirstRecord + 4, 10);
    bool loaded = false;
    auto clip = LoadBytes(bytes, &loaded);
    ASSERT_TRUE(loaded);
    const OBitmap& image = *clip->frames[0];
    EXPECT_EQ(image.Width(), 8);
    EXPECT_EQ(image.Height(), 6);
    // The mask has 48 bytes. Laid out by the claimed size, its rows would be 12 wide and land in
    // the wrong places.
    ExpectPlane(image, contents.pictures[0].mask);
    OBitmap target(20, 20, nullptr);
    // Drawing goes through the plane as well as the pixels, so a plane too small for the picture
    // would be read past its end.
    target.Blit(&image, 0, 0, nullptr);
}

TEST(ClipArchive, ImagesThatDoNotFitTheStripGetNoPixels) {
    ClipArchiveContents contents;
    contents.strip = true;
    contents.pictures = {Picture(6, 4, 0), Picture(6, 4, 1), Picture(6, 4, 2, ClipStorage::Jpeg)};
    // The picture that gets no pixels also has a mask. Its bytes still have to be passed over, or
    // the third record would be read from the wrong place.
    contents.pictures[1].mask = Mask(6, 4);
    contents.blocks = {{ClipFrame{0}, ClipFrame{1}, ClipFrame{2}}};
    Bytes bytes = Encode(contents);
    // The width is in the upper 16 bits and the height in the lower: 8x4. The first picture takes
    // 6 columns and leaves 2, too few for the others.
    PatchU32(bytes, kStripSize, 8 << 16 | 4);
    bool loaded = false;
    auto clip = LoadBytes(bytes, &loaded);
    // A picture without room does not fail the load; its frame stays in the list without pixels.
    ASSERT_TRUE(loaded);
    ASSERT_EQ(clip->frames.size(), 3u);
    EXPECT_TRUE(clip->frames[0]->HasPixels());
    EXPECT_FALSE(clip->frames[1]->HasPixels());
    EXPECT_EQ(clip->frames[1]->Width(), 6);
    EXPECT_TRUE(clip->frames[2]->HasPixels()) << "a JPEG that does not fit gets memory of its own";
    OBitmap target(10, 10, nullptr);
    target.Blit(clip->frames[1].get(), 0, 0, nullptr);
    // Drawing a frame without pixels leaves the target at its white fill.
    EXPECT_EQ(target.PixelAt(0, 0), 0xFFFFFF);
}

TEST(ClipArchive, ReloadingReplacesEverything) {
    ClipArchiveContents stripped;
    // One archive has no block and gives frames in a strip, the other has two blocks and gives
    // states. Loading them in turn shows that nothing of the previous kind stays behind.
    stripped.strip = true;
    stripped.pictures = {Picture(3, 3, 0), Picture(3, 3, 1)};
    ClipArchiveContents plain;
    plain.pictures = {Picture(5, 5, 2)};
    plain.blocks = {{ClipFrame{0}}, {ClipFrame{0}}};
    WriteFile("a.clp", Encode(stripped));
    WriteFile("b.clp", Encode(plain));
    OClip clip;
    // In the second round the first load also has to replace states with frames, not just fill an
    // empty clip.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(clip.Load("a.clp"));
        EXPECT_EQ(clip.frames.size(), 2u);
        ASSERT_TRUE(clip.Load("b.clp"));
        EXPECT_EQ(clip.states.size(), 2u);
        EXPECT_EQ(clip.strip, nullptr);
    }
    ASSERT_TRUE(clip.Load("a.clp"));
    // The copy must still have its pixels after the original is cleared, so clearing gives up only
    // the original's share in them.
    OClip copy(&clip, 0);
    clip.Clear();
    ExpectPixels(*copy.frames[1], stripped.pictures[1], 0);
}

TEST(ClipArchiveWriter, RefusesPicturesThatDoNotMatchTheirSize) {
    const struct {
        const char* what;
        // Each function breaks one rule of a correct raw 3x3 picture, which has 27 pixel bytes and
        // either no mask or one of 9 bytes.
        void (*spoil)(ClipPicture&);
    } cases[] = {
        {"short pixels", [](ClipPicture& p) { p.pixels.pop_back(); }},
        {"short mask", [](ClipPicture& p) { p.mask.assign(5, 0); }},
        {"mask type without mask", [](ClipPicture& p) { p.type = 5; }},
        {"JPEG type for raw storage", [](ClipPicture& p) { p.type = 10; }},
        {"negative size", [](ClipPicture& p) { p.width = -1; }},
    };
    for (const auto& c : cases) {
        ClipArchiveContents contents;
        contents.pictures = {Picture(3, 3, 0)};
        c.spoil(contents.pictures[0]);
        Bytes bytes;
        std::string error;
        EXPECT_FALSE(WriteClipArchive(contents, bytes, error)) << c.what;
        // A refusal must come with a message.
        EXPECT_FALSE(error.empty()) << c.what;
    }
    ClipArchiveContents wide;
    wide.strip = true;
    // Side by side the pictures need 70000 columns, more than the 65535 that fit in the 16 bits
    // for the strip's width.
    wide.pictures = {Picture(40000, 1, 0), Picture(30000, 1, 0)};
    Bytes bytes;
    std::string error;
    EXPECT_FALSE(WriteClipArchive(wide, bytes, error));
    // Empty contents are a valid archive, so what fails here is the path.
    EXPECT_FALSE(SaveClipArchive(ClipArchiveContents{}, "no/such/folder/x.clp", error));
}

TEST(ClipArchiveWriter, JpegPayloadIsEncipheredUnderTheGivenKey) {
    ClipArchiveContents contents;
    // Stored as JPEG because that is the payload the key applies to.
    contents.pictures = {Picture(4, 4, 0, ClipStorage::Jpeg)};
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(WriteClipArchive(contents, bytes, error, "OtherKey"));
    bool loaded = true;
    LoadBytes(bytes, &loaded);
    EXPECT_FALSE(loaded) << "read under the default key";
    // Key() hands out a reference to the one key all loads use. The old value goes back before the
    // result is checked, so that tests running later in this process read with the usual key.
    const std::string saved = ClipArchive::Key();
    ClipArchive::Key() = "OtherKey";
    LoadBytes(bytes, &loaded);
    ClipArchive::Key() = saved;
    EXPECT_TRUE(loaded);
}

} // namespace

/*
 * Turns drawn clips, level values, help text, sounds and tunes into the files of the output
 * folder. Clips pass through ToContents and ToPicture to the archive writer, and WriteFile stores
 * the bytes, as it does for sounds and music; the level table and the help text go through
 * WriteEnciphered instead. The object holds just the two folder names, so the methods share no
 * changing state. Fail ends the process, so files written before a failure stay on disk.
 */
#include "DataSetWriter.h"

#include "Fail.h"
#include "HelpDocument.h"
#include "LevelTable.h"
#include "Score.h"
#include "SoundSynth.h"
#include "WavFile.h"
#include "framework/writers/ClipArchiveWriter.h"
#include "store/EncryptedTextFile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace datagen {

namespace fs = std::filesystem;

DataSetWriter::DataSetWriter(std::string sourceFolder, std::string outputFolder)
    : source_(std::move(sourceFolder)), output_(std::move(outputFolder)) {}

void DataSetWriter::WriteFile(const std::string& relativePath,
                              const std::vector<std::uint8_t>& bytes) const {
    const fs::path path = fs::path(output_) / relativePath;
    // The error is not looked at here: if the folder could not be made, opening the file fails and
    // the check below reports it.
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the test that follows also catches a write that fails late,
    // such as on a full disk.
    out.close();
    if (!out)
        Fail("cannot write " + path.string());
}

namespace {

// Photographic art keeps its detail at this quality; edges of drawn shapes
// stay clean because the writer keeps colour at full resolution.
constexpr int kJpegQuality = 92;

ClipPicture ToPicture(const ArtImage& image) {
    ClipPicture picture;
    picture.width = image.width;
    picture.height = image.height;
    picture.pixels.reserve(image.pixels.size() * 3);
    for (std::uint32_t rgb : image.pixels) {
        // The lowest byte goes first: 0x112233 is stored as 33, 22, 11.
        picture.pixels.push_back(static_cast<std::uint8_t>(rgb));
        picture.pixels.push_back(static_cast<std::uint8_t>(rgb >> 8));
        picture.pixels.push_back(static_cast<std::uint8_t>(rgb >> 16));
    }
    picture.mask = image.mask;
    // Exact images must stay raw, since JPEG is lossy and would shift pixels that have to equal
    // the key colour.
    picture.storage = image.exact ? ClipStorage::Raw : ClipStorage::Jpeg;
    picture.quality = kJpegQuality;
    return picture;
}

// Frames carry their image value over unchanged, so the pictures must keep the order of
// clip.images.
ClipArchiveContents ToContents(const ArtClip& clip) {
    ClipArchiveContents contents;
    for (const ArtImage& image : clip.images)
        contents.pictures.push_back(ToPicture(image));
    for (const auto& block : clip.blocks) {
        std::vector<ClipFrame> frames;
        frames.reserve(block.size());
        for (const ArtFrame& f : block)
            frames.push_back(
                {f.image, f.offsetX, f.offsetY, f.colorKey, f.action, f.param1, f.param2});
        contents.blocks.push_back(std::move(frames));
    }
    return contents;
}

} // namespace

void DataSetWriter::WriteArchives(const std::vector<ArtClip>& clips) const {
    for (const ArtClip& clip : clips) {
        std::vector<std::uint8_t> bytes;
        std::string error;
        if (!WriteClipArchive(ToContents(clip), bytes, error))
            Fail(clip.path + ": " + error);
        WriteFile(clip.path, bytes);
    }
}

void DataSetWriter::WriteEnciphered(const std::string& relativePath, const std::string& text,
                                    const char* key, int keyLength) const {
    const fs::path path = fs::path(output_) / relativePath;
    if (!SaveEncryptedFile(path.string().c_str(), text, key, keyLength))
        Fail("cannot write " + path.string());
}

// The table is built and checked before the save starts, so a faulty source stops the tool with
// the old file untouched.
void DataSetWriter::WriteConfiguration() const {
    WriteEnciphered("lumavale.cfg", BuildLevelTable(source_ + "/levels.txt"), kConfigurationKey,
                    static_cast<int>(std::strlen(kConfigurationKey)));
}

// Pass the same clips as to WriteArchives, because the document's archive names are checked
// against their paths.
void DataSetWriter::WriteHelp(const std::vector<ArtClip>& clips) const {
    WriteEnciphered("help.dat", BuildHelpDocument(source_ + "/help.txt", clips), kHelpKey,
                    static_cast<int>(std::strlen(kHelpKey)));
}

void DataSetWriter::WriteSounds() const {
    WriteFile("wav/i0.wav", EncodeWav(SynthesizeClick(), kSoundRate, 1));
    WriteFile("wav/i1.wav", EncodeWav(SynthesizeChime(), kSoundRate, 1));
}

void DataSetWriter::WriteMusic() const {
    std::vector<fs::path> scores;
    for (const auto& entry : fs::directory_iterator(fs::path(source_) / "music")) {
        if (entry.path().extension() == ".txt")
            scores.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the tunes compile, and a faulty one fail, in
    // the same order on each run.
    std::sort(scores.begin(), scores.end());
    if (scores.size() < 3)
        Fail("data/music needs at least three tunes");
    // The game plays every file of the folder: a tune removed from the
    // sources must leave it too.
    std::error_code error;
    // Paths are gathered first and removed afterwards, so the folder does not change while it is
    // being iterated. With the error argument, a music folder that does not exist yet gives an
    // empty loop instead of an exception.
    std::vector<fs::path> stale;
    for (const auto& entry : fs::directory_iterator(fs::path(output_) / "music", error)) {
        if (entry.path().extension() == ".mid")
            stale.push_back(entry.path());
    }
    for (const fs::path& path : stale)
        fs::remove(path, error);
    for (const fs::path& score : scores)
        WriteFile("music/" + score.stem().string() + ".mid", CompileScore(score.string()).Encode());
}

} // namespace datagen

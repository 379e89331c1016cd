// The file-backed text box: enciphered documents, plain text files with
// their marker lines, and what it shows when a file cannot be read.
#include "RichTextFixture.h"
#include "framework/richtext/AFileView.h"
#include "framework/screen/OEngine.h"
#include "framework/window/OWindow.h"
#include "platform/headless/HeadlessPlatform.h"
#include "store/EncryptedTextFile.h"
#include "support/OversizedFiles.h"
#include "support/PipeReads.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace richtext;

namespace {

const std::string kKey = "helpdocs";

// A sprite with one frame of the given size, enough for the view to take its scroll parts from.
std::unique_ptr<OClip> Template(int width, int height) {
    auto sprite = std::make_unique<OClip>();
    sprite->AddFrame(new OBitmap(width, height, nullptr));
    return sprite;
}

void WriteFile(const std::string& path, const std::string& text) {
    // Binary mode keeps the line ends exactly as the test wrote them, which the "\r\n" case
    // depends on. The stream is a temporary, so the file is closed and complete when the statement
    // ends.
    std::ofstream(path, std::ios::binary) << text;
}

// Builds a file view on a headless screen and reads back the paragraphs it laid out. The platform
// is the first member because the window and the screen are built after it and need it in place.
// The style and the scroll parts are passed as plain pointers that the fixture owns, so a view
// made by Open has to be gone before the fixture is; the tests keep each view in a local variable
// for that.
class FileView : public ::testing::Test {
protected:
    std::unique_ptr<AFileView> Open(const std::string& fileName, const std::string& key) {
        return std::make_unique<AFileView>(&screen, 10, 20, 0, 400, up.get(), down.get(),
                                           thumb.get(), bar.get(), nullptr, fileName, key, &style,
                                           3, false, 0, 5, 5, 5, 5);
    }

    // Joins the words of each laid out line with one space, whatever stood between them in the
    // file. Punctuation after a closing tag is a word of its own, so "<b>one</b>." reads back as
    // "one .".
    static std::vector<std::string> Paragraphs(const AFileView& file) {
        std::vector<std::string> paragraphs;
        for (const AScrollString& line : file.view->lines) {
            std::string words;
            for (const AScrollWord& word : line.words) {
                words += (words.empty() ? "" : " ") + word.text;
            }
            paragraphs.push_back(words);
        }
        return paragraphs;
    }

    platform::HeadlessPlatform platform = platform::HeadlessPlatform::install();
    OWindow window;
    OEngine screen{&window, 0, 0, 800, 600};
    TextStyle style = PlainStyle(10);
    std::unique_ptr<OClip> up = Template(16, 20);
    std::unique_ptr<OClip> down = Template(16, 20);
    std::unique_ptr<OClip> thumb = Template(12, 30);
    std::unique_ptr<OClip> bar = Template(16, 300);
};

TEST_F(FileView, AnEncipheredDocumentShowsWithItsBreaksFromMarkupOnly) {
    ASSERT_TRUE(SaveEncryptedFile("fileview-help.dat", "First\nsentence.<br>Second <b>one</b>.",
                                  kKey.c_str(), static_cast<int>(kKey.size())));
    std::unique_ptr<AFileView> file = Open("fileview-help.dat", kKey);
    // The line feed between the first two words counts as a space; only the <br> starts a new
    // paragraph.
    EXPECT_EQ(Paragraphs(*file), (std::vector<std::string>{"First sentence.", "Second one ."}));
    EXPECT_TRUE(file->pixelMode);
    EXPECT_EQ(file->position, 0);
    EXPECT_EQ(file->fileName, "fileview-help.dat");
    EXPECT_EQ(file->key, kKey);
    EXPECT_EQ(file->view->lines[0].align, TextAlign::Justify);
}

TEST_F(FileView, ADocumentThatCannotBeReadWithTheKeyShowsInvalidFile) {
    ASSERT_TRUE(SaveEncryptedFile("fileview-secret.dat", "secret", kKey.c_str(), 8));
    WriteFile("fileview-plain.txt", "not enciphered\n");
    // Three ways to fail with a key: a wrong key of the same length as the right one, a file that
    // was never enciphered, and no file at all. The reader sees one and the same text for all of
    // them.
    for (const auto& [name, key] :
         {std::pair<std::string, std::string>{"fileview-secret.dat", "wrongkey"},
          {"fileview-plain.txt", kKey},
          {"missing.dat", kKey}}) {
        std::unique_ptr<AFileView> file = Open(name, key);
        EXPECT_EQ(Paragraphs(*file), std::vector<std::string>{"Invalid file"}) << name;
    }
}

TEST_F(FileView, APlainFileKeepsItsLinesInOneParagraphExceptAtMarkerLines) {
    struct Case {
        const char* content;
        std::vector<std::string> paragraphs;
    };
    const Case cases[] = {
        {"a\nb\nc\n", {"a b c"}},   {"a\r\nb\r\n", {"a b"}},    {"a\n\\n\nb\n", {"a", "b"}},
        {"a\n<br>\nb", {"a", "b"}}, {"a\n<BR>\nb", {"a", "b"}}, {"a <br>b\n", {"a", "b"}},
    };
    // A plain line end, with or without a carriage return, only separates words. A new paragraph
    // needs a <br> in either case, also in the middle of a line, or a line holding just a
    // backslash and an n. The last line counts even without a line end after it.
    for (const Case& c : cases) {
        WriteFile("fileview-notes.txt", c.content);
        std::unique_ptr<AFileView> file = Open("fileview-notes.txt", "");
        EXPECT_EQ(Paragraphs(*file), c.paragraphs) << c.content;
        EXPECT_EQ(file->fileName, "fileview-notes.txt");
        EXPECT_TRUE(file->key.empty());
    }
}

TEST_F(FileView, AMissingPlainFileShowsInvalidFileName) {
    // A folder has a valid name but no text to read, so it has to end like a missing file.
    // Creating it again after an earlier run does no harm.
    std::filesystem::create_directories("fileview-folder");
    for (const char* name : {"fileview-missing.txt", "", "fileview-folder"}) {
        std::unique_ptr<AFileView> file = Open(name, "");
        EXPECT_EQ(Paragraphs(*file), std::vector<std::string>{"Invalid file name"}) << name;
        // The view also gives up the name it was asked for and keeps the message in its place.
        EXPECT_EQ(file->fileName, "Invalid file name") << name;
    }
}

TEST_F(FileView, APlainFileOverTheCapShowsInvalidFileNameWithoutBeingRead) {
    // The callback is true only if the view kept the file's name, which it does for a file it
    // accepted, so false in the checks below means the file was refused.
    const auto reads = test_support::ReadOversizedFiles(
        kMaxTextFileBytes, [&](const char* path) { return Open(path, "")->fileName == path; });
    for (const auto& read : reads) {
        ASSERT_TRUE(read.outcome.finished) << read.file;
        EXPECT_FALSE(read.outcome.result) << read.file;
        // A refusal alone could also come after loading the whole file, so the memory used is
        // checked as well.
        EXPECT_TRUE(test_support::TookLittleMemory(read)) << read.file << ": " << read.extraBytes;
    }
}

// A pipe in place of the help file would hold the game until something wrote
// to it.
TEST_F(FileView, APipeShowsAsInvalidWithoutWaitingForAWriter) {
    for (const std::string key : {"", "BKorvTul"}) {
        // The key is part of the name, so the two passes use separate pipes, and removing the name
        // first clears what an earlier run may have left.
        const std::string name = "fileview-pipe" + key;
        std::filesystem::remove(name);
        std::string shown;
        const test_support::PipeRead read = test_support::ReadFromPipe(name, [&] {
            // The view is a temporary that lives until the end of this statement; the paragraphs
            // are copies and stay valid after it.
            const std::vector<std::string> paragraphs = Paragraphs(*Open(name, key));
            shown = paragraphs.empty() ? "" : paragraphs.front();
            return true;
        });
        // Checked apart from the text, because a view stuck on opening or reading the pipe would
        // never get as far as showing anything.
        EXPECT_TRUE(read.returned) << "the view waited on the pipe; key " << key;
        EXPECT_EQ(shown, key.empty() ? "Invalid file name" : "Invalid file");
    }
}

} // namespace

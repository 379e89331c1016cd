#include "framework/richtext/AFileView.h"

#include "framework/richtext/AScrollText.h"
#include "platform/Files.h"
#include "store/EncryptedTextFile.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <vector>

namespace {

const char* const kInvalidFile = "Invalid file";
const char* const kInvalidFileName = "Invalid file name";
// A plain file's line that stands for a paragraph end.
const char* const kNewlineMarker = "\\n";
const char* const kBreakMarker = "<br>";

// The whole file through the platform's reader: a regular file only, never
// waiting on a pipe, and no larger than any text file the game reads.
bool ReadTextFile(const std::string& fileName, std::istringstream& text) {
    std::vector<std::uint8_t> bytes;
    if (!platform::ReadWholeFile(fileName.c_str(), kMaxTextFileBytes, bytes)) {
        return false;
    }
    text.str(std::string(bytes.begin(), bytes.end()));
    return true;
}

} // namespace

AFileView::AFileView(OEngine* ownerScreen, int left, int top, int zOrder, int w, const OClip* up,
                     const OClip* down, const OClip* thumbClip, const OClip* barClip,
                     const OClip* frameClip, const std::string& path, const std::string& cipherKey,
                     const TextStyle* style, int mode, bool shadow, int shadowColour, int topMargin,
                     int leftMargin, int bottomMargin, int rightMargin)
    : ATextBox(ownerScreen, left, top, zOrder, w, up, down, thumbClip, barClip, frameClip, "",
               style, mode, shadow, shadowColour, topMargin, leftMargin, bottomMargin, rightMargin,
               true),
      fileName(path), key(cipherKey) {
    if (!cipherKey.empty()) {
        LoadEncryptedFile(path, cipherKey);
    } else {
        LoadTextFile(path);
    }
    pixelMode = true;
}

void AFileView::LoadEncryptedFile(const std::string& path, const std::string& cipherKey) {
    this->fileName = path;
    this->key = cipherKey;
    std::string text;
    if (!::LoadEncryptedFile(path.c_str(), text, cipherKey.c_str(),
                             static_cast<int>(cipherKey.size()))) {
        text = kInvalidFile;
    }
    std::replace(text.begin(), text.end(), '\n', ' ');
    view->Clear();
    Show(text);
}

void AFileView::LoadTextFile(const std::string& path) {
    std::istringstream file;
    if (!ReadTextFile(path, file)) {
        this->fileName = kInvalidFileName;
        Show(kInvalidFileName);
        return;
    }
    std::string text;
    std::string line;
    for (;;) {
        const bool read = static_cast<bool>(std::getline(file, line));
        if (!read) {
            line.clear();
        } else if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line == kNewlineMarker || line == kBreakMarker) {
            line = " \n";
        }
        text += line + " ";
        if (!read) {
            break;
        }
    }
    this->fileName = path;
    key.clear();
    Show(text);
}

// Both loaders lay the text out justified in the style the view has; the
// mode given to the constructor only reached the empty first text.
void AFileView::Show(const std::string& text) {
    const TextStyle style = view->currentStyle;
    SetText(text, &style, static_cast<int>(TextAlign::Justify), view->shadowOn,
            view->shadowStyle.textColor);
}

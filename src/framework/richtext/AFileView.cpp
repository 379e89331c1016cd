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

AFileView::AFileView(OEngine* owner, int x, int y, int z, int width, const OClip* up,
                     const OClip* down, const OClip* thumb, const OClip* bar, const OClip* frame,
                     const std::string& fileName, const std::string& key, const TextStyle* style,
                     int mode, bool shadow, int shadowColour, int marginTop, int marginLeft,
                     int marginBottom, int marginRight)
    : ATextBox(owner, x, y, z, width, up, down, thumb, bar, frame, "", style, mode, shadow,
               shadowColour, marginTop, marginLeft, marginBottom, marginRight, true),
      fileName(fileName), key(key) {
    if (!key.empty()) {
        LoadEncryptedFile(fileName, key);
    } else {
        LoadTextFile(fileName);
    }
    pixelMode = true;
}

void AFileView::LoadEncryptedFile(const std::string& fileName, const std::string& key) {
    this->fileName = fileName;
    this->key = key;
    std::string text;
    if (!::LoadEncryptedFile(fileName.c_str(), text, key.c_str(), static_cast<int>(key.size()))) {
        text = kInvalidFile;
    }
    std::replace(text.begin(), text.end(), '\n', ' ');
    view->Clear();
    Show(text);
}

void AFileView::LoadTextFile(const std::string& fileName) {
    std::istringstream file;
    if (!ReadTextFile(fileName, file)) {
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
    this->fileName = fileName;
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

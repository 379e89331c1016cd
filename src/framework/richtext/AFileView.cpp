#include "framework/richtext/AFileView.h"

#include "framework/richtext/AScrollText.h"
#include "store/EncryptedTextFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

const char* const kInvalidFile = "Invalid file";
const char* const kInvalidFileName = "Invalid file name";
// A plain file's line that stands for a paragraph end.
const char* const kNewlineMarker = "\\n";
const char* const kBreakMarker = "<br>";

bool IsReadableFile(const std::string& fileName) {
    std::error_code error;
    return !fileName.empty() && std::filesystem::is_regular_file(fileName, error) &&
           std::filesystem::file_size(fileName, error) <= kMaxTextFileBytes && !error;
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
    std::ifstream file;
    if (IsReadableFile(fileName)) {
        file.open(fileName);
    }
    if (!file.is_open()) {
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

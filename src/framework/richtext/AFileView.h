#pragma once

#include "framework/richtext/ATextBox.h"

#include <string>

// A scrolling text box, in pixel mode, whose text comes from a file: an
// enciphered document when a key is given, else a plain text file. Line
// breaks of the file are blanks; paragraphs come from "<br>" markup (and, in
// plain files, from lines that are exactly "\n" or "<br>").
class AFileView : public ATextBox {
public:
    AFileView(OEngine* owner, int x, int y, int z, int width, const OClip* up, const OClip* down,
              const OClip* thumb, const OClip* bar, const OClip* frame, const std::string& fileName,
              const std::string& key, const TextStyle* style, int mode, bool shadow,
              int shadowColour, int marginTop, int marginLeft, int marginBottom, int marginRight);

    // Shows the deciphered file, or "Invalid file" when it cannot be read or
    // deciphered with the key.
    void LoadEncryptedFile(const std::string& fileName, const std::string& key);
    // Shows the plain text file, or "Invalid file name" when there is none.
    void LoadTextFile(const std::string& fileName);

    // The shown file's path, or "Invalid file name" after a failed plain load.
    std::string fileName;
    // Empty for a plain text file.
    std::string key;

private:
    void Show(const std::string& text);
};

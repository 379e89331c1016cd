#pragma once

#include "ArtClip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

// Writes each part of the data set into the output folder under the names
// the game opens.
class DataSetWriter {
public:
    DataSetWriter(std::string sourceFolder, std::string outputFolder);
    DataSetWriter(const DataSetWriter&) = delete;
    DataSetWriter& operator=(const DataSetWriter&) = delete;

    void WriteArchives(const std::vector<ArtClip>& clips) const;
    void WriteSounds() const;
    void WriteMusic() const;
    void WriteConfiguration() const;
    void WriteHelp(const std::vector<ArtClip>& clips) const;

private:
    void WriteFile(const std::string& relativePath, const std::vector<std::uint8_t>& bytes) const;
    void WriteEnciphered(const std::string& relativePath, const std::string& text, const char* key,
                         int keyLength) const;

    std::string source_;
    std::string output_;
};

} // namespace datagen

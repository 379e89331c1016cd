/*
 * Builds the help text from its markup source and checks it before it is returned.
 * BuildHelpDocument joins the lines, rejects control characters that would show, and has
 * CheckPictures walk the tags; a fault ends the process through Fail.
 */
#include "HelpDocument.h"

#include "Fail.h"

#include <fstream>
#include <set>

namespace datagen {
namespace {

// Trims blanks at both ends of a line, skips blank lines and puts one blank between the rest;
// blanks inside a line stay.
std::string JoinLines(std::istream& in) {
    std::string text;
    std::string line;
    while (std::getline(in, line)) {
        const auto first = line.find_first_not_of(' ');
        if (first == std::string::npos)
            continue;
        const auto last = line.find_last_not_of(' ');
        if (!text.empty())
            text += ' ';
        text += line.substr(first, last - first + 1);
    }
    return text;
}

// The tag at position at, up to its closing '>'.
std::string TagAt(const std::string& text, std::size_t at) {
    const auto end = text.find('>', at);
    if (end == std::string::npos)
        Fail("help: the tag at " + std::to_string(at) + " is not closed");
    return text.substr(at, end - at + 1);
}

void CheckPictures(const std::string& text, const std::vector<ArtClip>& clips) {
    std::set<std::string> archives;
    for (const ArtClip& clip : clips)
        archives.insert(clip.path);
    std::set<std::string> defined;
    // Tags are visited in document order, so defined holds just the pictures introduced before the
    // current tag.
    for (auto at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        const std::string tag = TagAt(text, at);
        if (tag.rfind("<add_clip_", 0) == 0) {
            // The first underscore after the ten-character prefix ends the picture's name, so a
            // name cannot contain one but a file can. "<add_clip_7_clp/num.clp>" gives the name
            // "7" and the file "clp/num.clp".
            const auto split = tag.find('_', 10);
            if (split == std::string::npos)
                Fail("help: " + tag + " has no file");
            const std::string file = tag.substr(split + 1, tag.size() - split - 2);
            if (!archives.count(file))
                Fail("help: " + tag + " names an archive the data set does not hold");
            if (!defined.insert(tag.substr(10, split - 10)).second)
                Fail("help: " + tag + " defines a picture twice");
            continue;
        }
        for (const char* prefix : {"<pic_up_", "<pic_down_", "<pic_center_"}) {
            const std::string p = prefix;
            if (tag.rfind(p, 0) == 0 &&
                !defined.count(tag.substr(p.size(), tag.size() - p.size() - 1)))
                Fail("help: " + tag + " uses a picture not defined before");
        }
    }
}

} // namespace

std::string BuildHelpDocument(const std::string& sourcePath, const std::vector<ArtClip>& clips) {
    std::ifstream in(sourcePath, std::ios::binary);
    if (!in)
        Fail("cannot read " + sourcePath);
    std::string text = JoinLines(in);
    // The file is opened in binary and JoinLines trims blanks alone, so the carriage returns of
    // CRLF line ends can reach this test.
    if (text.find_first_of("\r\t") != std::string::npos)
        Fail("help: carriage returns and tabs would show as part of words");
    CheckPictures(text, clips);
    return text;
}

} // namespace datagen

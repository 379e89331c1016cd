#include "framework/richtext/MarkupText.h"

namespace {

char LowerChar(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithLowered(const std::string& text, size_t at, const char* lowerPrefix) {
    for (size_t k = 0; lowerPrefix[k] != '\0'; ++k) {
        if (at + k >= text.size() || LowerChar(text[at + k]) != lowerPrefix[k]) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string LowerCase(const std::string& text) {
    std::string lowered = text;
    for (char& c : lowered) {
        c = LowerChar(c);
    }
    return lowered;
}

// One pass that writes the result, instead of inserting into the text while
// walking it: the characters it inserts never trigger a rule themselves, so
// the outcome is the same and long documents stay linear.
std::string PrepareMarkup(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4 + 8);
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\t') {
            out += "\t ";
            i += 1;
        } else if (StartsWithLowered(text, i, "<br>")) {
            out += " \n";
            i += 4;
        } else if (StartsWithLowered(text, i, "<tab>")) {
            out += "\t ";
            i += 5;
        } else if (c == '<') {
            // The character after a '<' is passed over by every rule but the
            // one for '>', so "<<" and "<\t" get no blank between them.
            out += " <";
            i += 1;
            if (i < text.size()) {
                out += text[i];
                if (text[i] == '>') {
                    out += ' ';
                }
                i += 1;
            }
        } else if (c == '>') {
            out += "> ";
            i += 1;
        } else {
            out += c;
            i += 1;
        }
    }
    return out;
}

std::string MarkupParagraph::Next() {
    lastWord_ = position_;
    size_t end = text_.find(' ', position_);
    if (end == std::string::npos) {
        end = text_.size();
    }
    std::string word = text_.substr(position_, end - position_);
    position_ = text_.find_first_not_of(' ', end);
    if (position_ == std::string::npos) {
        position_ = text_.size();
    }
    return word;
}

#pragma once

#include <string>

// The text half of rich-text markup: the blank-inserting pre-pass and the
// paragraph word reader. Tags are recognised later, word by word, by the view.

// A copy with every ASCII letter lowered; other bytes stay as they are.
std::string LowerCase(const std::string& text);

// Puts a blank before every '<' (unless it follows another '<') and after
// every '>' and TAB (unless the TAB follows a '<'), turns "<br>" (any case)
// into a paragraph end " \n" and "<tab>" into "\t ". Afterwards every tag
// starts and ends a blank-separated word.
std::string PrepareMarkup(const std::string& text);

// One paragraph, read word by word. A word ends at the first blank; the run
// of blanks after it goes with it, so a leading blank yields an empty word.
class MarkupParagraph {
public:
    explicit MarkupParagraph(std::string text) : text_(std::move(text)) {}

    bool Empty() const { return position_ >= text_.size(); }
    std::string Next();
    // Puts the last word read back in front of the rest, to be read again.
    void HandBack() { position_ = lastWord_; }

private:
    std::string text_;
    size_t position_ = 0;
    size_t lastWord_ = 0;
};

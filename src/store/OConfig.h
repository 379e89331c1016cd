#pragma once

#include <cstddef>
#include <map>
#include <string>

// What follows a key in the structured text.
enum class ConfigItemKind { Section = 0, List = 1, Value = 2, Bad = 3 };

// The one key-value store of the game: values addressed by dotted key paths
// ("Game.Options.Sound"), each kept as the exact source text of its value
// (quotes, escapes and brackets included). Getters convert on the way out,
// setters on the way in; the text form is read and written by the
// ConfigText reader and writer (ConfigText.cpp).
//
// A plain value type: copying a store copies its values.
class OConfig {
public:
    // Outcome of the last getter (true: the key was missing), load (true: a
    // syntax error stopped the parse) or save (always false). Setters and
    // Clear leave it alone.
    bool failed = false;

    // Full dotted key → value text, in byte order of the keys (the writer's
    // layout depends on that order).
    std::map<std::string, std::string> values;

    // Getters: a missing key sets failed and gives the default; a present key
    // clears failed even when its text does not convert.

    // "0x" at the very start reads hexadecimal, anything else reads like atol.
    int GetInt(const char* key, int def);
    // strtod in the classic locale; no number gives 0.
    double GetDouble(const char* key, double def);
    // The integers of a bracketed list. The caller frees the result with
    // delete[]. Missing: *count = 0 and null; present: never null.
    int* GetIntArray(const char* key, int* count, char separator);
    // The unquoted, unescaped string as a new NUL-terminated array the caller
    // frees with delete[]; an escaped NUL ends it early. Missing: a copy of def
    // (or of "" when def is null).
    char* GetCString(const char* key, const char* def);
    // The unquoted, unescaped string, embedded NULs kept.
    std::string GetString(const char* key, std::string def);

    void SetInt(const char* key, int value);
    // "[" + values joined by separator + "]"; callers pass a blank.
    void SetIntArray(const char* key, const int* values, int count, char separator);
    // Quoted, with double quote, tab, line feed, NUL and backslash escaped.
    void SetString(const char* key, const std::string& value);

    void Clear();

    // Both replace the whole content by the values of a ConfigText and return
    // 0 when the parse reached the end, 1 on a syntax error (failed likewise).
    // Values read before an error stay. LoadFromText stops at the first NUL;
    // LoadFromString reads the whole string, NULs counting as blanks.
    int LoadFromText(const char* text);
    int LoadFromString(const std::string& text);

    // The ConfigText of all values; sets failed to false. Keys with an empty
    // name anywhere in their path are left out, since no text reads back to
    // them. Everything written reads back to the same keys and values as long
    // as keys hold no blank or "=", no name begins with "}", "[" or "//", and
    // no value text is empty, which holds for every key the game makes and
    // every value its setters make.
    std::string SaveToText();

private:
    // Signed, so that the reader's look-behind and look-ahead arithmetic can
    // never wrap around on short or malformed text.
    using Position = std::ptrdiff_t;

    const std::string* Find(const char* key);

    int ParseText();
    Position SkipBlanks(Position p) const;
    std::string ReadKey(Position& p) const;
    ConfigItemKind ReadAssignment(Position& p) const;
    std::string ReadValue(Position& p);
    std::string ReadList(Position& p) const;
    static bool IsBlank(char c);
    // The character at p; NUL past either end of the text.
    char At(Position p) const;
    Position Length() const { return static_cast<Position>(text.size()); }

    // Working copy of the text being parsed; ReadValue marks escaped
    // backslashes in it. Nothing reads it after a parse.
    std::string text;
};

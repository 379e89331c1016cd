/*
 * Keeps configuration values as source text and converts them on access. Getters go through Find,
 * which records in failed whether the key was there, and then parse the text it points to; setters
 * build text in the form the getters read. Loading empties the map, takes a working copy of the
 * source and lets ParseText fill the map again.
 */
#include "store/OConfig.h"

#include "store/NumberText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The text between the first and the last character of a value (its quotes
// or brackets, which are not checked); "" for shorter texts.
std::string_view Inner(const std::string& value) {
    // Without this check the unsigned size() - 2 would wrap for a lone quote.
    if (value.size() < 2)
        return {};
    return std::string_view(value).substr(1, value.size() - 2);
}

// The character an escape code stands for; false when the backslash
// before the code is an ordinary character.
bool Unescaped(char code, char& character) {
    switch (code) {
    case 'n':
        character = '\n';
        return true;
    case 't':
        character = '\t';
        return true;
    case '0':
        character = '\0';
        return true;
    case '"':
    case '\\':
        character = code;
        return true;
    default:
        return false;
    }
}

std::string Unescape(std::string_view inner) {
    std::string out;
    out.reserve(inner.size());
    for (std::size_t i = 0; i < inner.size(); ++i) {
        char character = inner[i];
        // Unescaped changes character only when it knows the code. An unknown code or a final
        // backslash therefore keeps the backslash, and the next character is read on its own: \q
        // stays \q.
        if (character == '\\' && i + 1 < inner.size() && Unescaped(inner[i + 1], character))
            ++i;
        out += character;
    }
    return out;
}

std::string Escape(const std::string& value) {
    std::string out = "\"";
    out.reserve(value.size() + 2);
    for (char c : value) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\0':
            out += "\\0";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
    out += '"';
    return out;
}

// Configuration files use "." as the decimal point whatever locale the
// process runs in.
double StrtodClassic(const char* text) {
    // Made once, on the first call, and kept for the life of the process. Should that fail, strtod
    // follows the process's locale.
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", locale_t{});
    return classic ? strtod_l(text, nullptr, classic) : std::strtod(text, nullptr);
}

char* NewCString(const std::string& text) {
    char* out = new char[text.size() + 1];
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
    return out;
}

} // namespace

// A null key counts as missing. The pointer leads into the map, so it holds only until that entry
// is changed or removed.
const std::string* OConfig::Find(const char* key) {
    const auto it = key ? values.find(key) : values.end();
    failed = it == values.end();
    return failed ? nullptr : &it->second;
}

int OConfig::GetInt(const char* key, int def) {
    const std::string* value = Find(key);
    if (!value)
        return def;
    // The prefix must be lower case and come first: "-0x10" goes to ParseLeadingInt, which stops
    // at the x and gives 0.
    if (value->compare(0, 2, "0x") == 0) {
        // ParseHex32 leaves result alone when no hex digit follows, so "0xZZ" gives def although
        // failed is false.
        int result = def;
        ParseHex32(std::string_view(*value).substr(2), result);
        return result;
    }
    return ParseLeadingInt(*value);
}

double OConfig::GetDouble(const char* key, double def) {
    const std::string* value = Find(key);
    return value ? StrtodClassic(value->c_str()) : def;
}

int* OConfig::GetIntArray(const char* key, int* count, char separator) {
    const std::string* value = Find(key);
    if (!value) {
        *count = 0;
        return nullptr;
    }
    std::string work(Inner(*value));
    // The added separator closes the last number, so the find for end always succeeds. With a
    // blank, "[3  5]" becomes "3  5 " and gives 3 and 5: runs of separators are skipped, and after
    // the last one i is npos, which ends the loop.
    work += separator;
    std::vector<int> numbers;
    std::size_t i = work.find_first_not_of(separator);
    while (i < work.size()) {
        const std::size_t end = work.find(separator, i);
        numbers.push_back(ParseLeadingInt(std::string_view(work).substr(i, end - i)));
        i = work.find_first_not_of(separator, end);
    }
    *count = static_cast<int>(numbers.size());
    // An empty list still allocates, as new int[0] is not null; that tells it from a missing key.
    int* out = new int[numbers.size()];
    std::copy(numbers.begin(), numbers.end(), out);
    return out;
}

char* OConfig::GetCString(const char* key, const char* def) {
    const std::string* value = Find(key);
    if (!value)
        return NewCString(def ? def : "");
    return NewCString(Unescape(Inner(*value)));
}

std::string OConfig::GetString(const char* key, std::string def) {
    const std::string* value = Find(key);
    return value ? Unescape(Inner(*value)) : std::move(def);
}

void OConfig::SetInt(const char* key, int value) {
    values[key] = std::to_string(value);
}

// A count of zero or less writes "[]", which GetIntArray reads back as no numbers.
void OConfig::SetIntArray(const char* key, const int* numbers, int count, char separator) {
    std::string written = "[";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            written += separator;
        written += std::to_string(numbers[i]);
    }
    written += ']';
    values[key] = std::move(written);
}

void OConfig::SetString(const char* key, const std::string& value) {
    values[key] = Escape(value);
}

void OConfig::Clear() {
    values.clear();
}

int OConfig::LoadFromText(const char* source) {
    // A null source loads as the empty text, so the old values go all the same.
    return LoadFromString(source ? std::string(source) : std::string());
}

int OConfig::LoadFromString(const std::string& source) {
    // Clearing comes before parsing, so that after a syntax error the map holds only values from
    // the new text, none from the old.
    values.clear();
    text = source;
    return ParseText();
}

// The ConfigText reader and writer of OConfig. Texts written by another
// implementation of the format must read exactly the same here, so every
// acceptance rule and error exit below is part of the file format.

#include "store/OConfig.h"

#include <string_view>
#include <vector>

bool OConfig::IsBlank(char c) {
    return c == '\0' || c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

char OConfig::At(Position p) const {
    return p >= 0 && p < Length() ? text[p] : '\0';
}

// Never skips the text's last character, whatever it is: the parser's end
// tests rely on stopping there.
OConfig::Position OConfig::SkipBlanks(Position p) const {
    const Position len = Length();
    while (p < len - 1) {
        if (IsBlank(text[p])) {
            ++p;
        } else if (text[p] == '/' && text[p + 1] == '/') {
            const std::size_t lineFeed = text.find('\n', p);
            p = lineFeed == std::string::npos ? len : static_cast<Position>(lineFeed);
        } else {
            break;
        }
    }
    return p;
}

// A "}" at the start of a key is a key of its own, so "}}" closes two
// sections; later in a name it is part of the name.
std::string OConfig::ReadKey(Position& p) const {
    p = SkipBlanks(p);
    std::string key;
    while (p < Length() && !IsBlank(text[p]) && text[p] != '=') {
        key += text[p];
        ++p;
        if (key == "}")
            break;
    }
    return key;
}

ConfigItemKind OConfig::ReadAssignment(Position& p) const {
    const Position r = SkipBlanks(p);
    if (At(r) != '=')
        return ConfigItemKind::Bad;
    const Position b = SkipBlanks(r + 1);
    if (At(b) == '{') {
        const Position d = SkipBlanks(b + 1);
        if (At(d) == '[') {
            p = d;
            return ConfigItemKind::List;
        }
        p = b + 1;
        return ConfigItemKind::Section;
    }
    p = b;
    return ConfigItemKind::Value;
}

std::string OConfig::ReadValue(Position& p) {
    const Position a = SkipBlanks(p);
    char closer = '\0';
    std::string value;
    Position i = a;
    if (At(a) == '[' || At(a) == '"') {
        closer = At(a) == '[' ? ']' : '"';
        value = At(a);
        i = a + 1;
    }
    for (; i < Length(); ++i) {
        const char c = text[i];
        if (closer == ']' && c == ']') {
            ++i;
            break;
        }
        if (closer == '"' && c == '"' && At(i - 1) != '\\') {
            ++i;
            break;
        }
        if (closer == '\0' && (IsBlank(c) || c == '}'))
            break;
        value += c;
        // An escaped backslash must not escape the quote after it: marking
        // the pair in the working copy hides it from the test above.
        if (closer == '"' && c == '\\' && At(i - 1) == '\\') {
            text[i] = '$';
            text[i - 1] = '$';
        }
    }
    if (closer != '\0')
        value += closer;
    p = i;
    return value;
}

// Keeps the bracketed items and everything inside them (blanks, "}" and "//"
// included); drops what stands between them.
std::string OConfig::ReadList(Position& p) const {
    Position i = SkipBlanks(p);
    std::string value = "{";
    bool inside = false;
    while (i < Length()) {
        const char c = text[i];
        if (c == '}' && !inside) {
            ++i;
            break;
        }
        if (!inside && c == '/' && At(i + 1) == '/') {
            const std::size_t lineFeed = text.find('\n', i);
            i = lineFeed == std::string::npos ? Length() : static_cast<Position>(lineFeed) + 1;
            continue;
        }
        inside = inside || c == '[';
        if (inside)
            value += c;
        if (c == ']')
            inside = false;
        ++i;
    }
    value += '}';
    p = i;
    return value;
}

namespace {

// Drops the last name of a section path such as "Game.Options.". A path too
// short to hold a name before its final "." (only malformed text makes one)
// is emptied.
void CloseSection(std::string& path) {
    if (path.size() < 2) {
        path.clear();
        return;
    }
    const std::size_t dot = path.rfind('.', path.size() - 2);
    path.erase(dot == std::string::npos ? 0 : dot + 1);
}

} // namespace

int OConfig::ParseText() {
    std::string path;
    Position p = 0;
    const auto finish = [this](bool error) {
        failed = error;
        return error ? 1 : 0;
    };
    for (;;) {
        if (p >= Length())
            return finish(false);
        const std::string key = ReadKey(p);
        if (p >= Length() && !key.empty())
            return finish(true);
        // A blank last character or a stray "=" where a key should start:
        // the rest of the text is ignored.
        if (key.empty())
            return finish(false);
        if (key == "}") {
            if (path.empty())
                return finish(true);
            CloseSection(path);
            continue;
        }
        const ConfigItemKind kind = ReadAssignment(p);
        if (kind == ConfigItemKind::Bad || p >= Length())
            return finish(true);
        switch (kind) {
        case ConfigItemKind::Section:
            path += key + ".";
            break;
        case ConfigItemKind::List: {
            std::string value = ReadList(p);
            if (p >= Length())
                return finish(true);
            values[path + key] = std::move(value);
            break;
        }
        case ConfigItemKind::Value: {
            std::string value = ReadValue(p);
            if (p >= Length() && value.empty())
                return finish(true);
            values[path + key] = std::move(value);
            break;
        }
        case ConfigItemKind::Bad:
            break;
        }
    }
}

namespace {

struct SplitKey {
    std::vector<std::string_view> names; // the sections, outermost first
    std::string_view leaf;
};

SplitKey Split(std::string_view key) {
    SplitKey split;
    std::size_t start = 0;
    for (std::size_t dot = key.find('.'); dot != std::string_view::npos;
         dot = key.find('.', start)) {
        split.names.push_back(key.substr(start, dot - start));
        start = dot + 1;
    }
    split.leaf = key.substr(start);
    return split;
}

// An empty name would be written as a line the reader takes for the end of
// the text, losing every value after it.
bool HasEmptyName(const SplitKey& split) {
    if (split.leaf.empty())
        return true;
    for (std::string_view name : split.names) {
        if (name.empty())
            return true;
    }
    return false;
}

void AppendTabs(std::string& out, std::size_t depth) {
    out.append(depth, '\t');
}

} // namespace

std::string OConfig::SaveToText() {
    std::string out;
    std::vector<std::string_view> open;
    for (const auto& [key, value] : values) {
        const SplitKey split = Split(key);
        if (HasEmptyName(split))
            continue;
        std::size_t common = 0;
        while (common < open.size() && common < split.names.size() &&
               open[common] == split.names[common])
            ++common;
        for (std::size_t depth = open.size(); depth-- > common;) {
            AppendTabs(out, depth);
            out += "}\n";
        }
        for (std::size_t depth = common; depth < split.names.size(); ++depth) {
            AppendTabs(out, depth);
            out.append(split.names[depth]).append(" = {\n");
        }
        AppendTabs(out, split.names.size());
        out.append(split.leaf).append("=").append(value).append("\n");
        open = split.names;
    }
    for (std::size_t depth = open.size(); depth-- > 0;) {
        AppendTabs(out, depth);
        out += "}\n";
    }
    failed = false;
    return out;
}

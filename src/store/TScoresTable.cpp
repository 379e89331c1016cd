#include "store/TScoresTable.h"

#include "store/NumberText.h"

namespace {

// Splits score lines at TABs the way both readers do: the first three TABs
// end the date, the name and the code; every TAB empties the pending text,
// which ends as the score.
struct LineFields {
    TScoresTableRec record;
    std::string pending;
    int tabs = 0;

    void Tab() {
        ++tabs;
        if (tabs == 1)
            record.date = pending;
        else if (tabs == 2)
            record.name = pending;
        else if (tabs == 3)
            record.code = pending;
        pending.clear();
    }

    void AddTo(std::multimap<int, TScoresTableRec>& records) const {
        records.emplace(ParseLeadingInt(pending), record);
    }

    void Restart() {
        pending.clear();
        tabs = 0;
    }
};

void AppendField(std::string& out, const std::string& field) {
    for (char c : field)
        out += c == '\t' || c == '\r' || c == '\n' ? ' ' : c;
}

void AppendScoreLine(std::string& out, int score, const TScoresTableRec& record) {
    AppendField(out, record.date);
    out += '\t';
    AppendField(out, record.name);
    out += '\t';
    AppendField(out, record.code);
    out += '\t';
    out += std::to_string(score);
    out += '\n';
}

} // namespace

void TScoresTable::Clear() {
    records.clear();
    counters.clear();
}

void TScoresTable::LoadFromText(const std::string& text) {
    LineFields line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool last = i + 1 == text.size();
        if (c != '\n' && !last) {
            if (c == '\t')
                line.Tab();
            else if (c != '\r')
                line.pending += c;
            continue;
        }
        // A line feed or the text's final character ends the line; the final
        // character belongs to the score, whatever it is.
        if (line.tabs == 3) {
            if (c != '\n')
                line.pending += c;
            line.AddTo(records);
        }
        line.Restart();
    }
}

void TScoresTable::SaveToText(std::string& out) {
    for (auto& counter : counters)
        counter.second = 0;
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        const TScoresTableRec& record = it->second;
        // Kept as it has always been: the plain concatenation, so "Bob10" of
        // code 0 and "Bob" of code 100 share one count.
        if (++counters[record.name + record.code] <= 10)
            AppendScoreLine(out, it->first, record);
    }
}

void TScoresTable::AddFromLine(const std::string& line) {
    LineFields fields;
    for (char c : line) {
        if (c == '\t')
            fields.Tab();
        else
            fields.pending += c;
    }
    fields.AddTo(records);
}

void TScoresTable::RemoveCode(const std::string& code) {
    for (auto it = records.begin(); it != records.end();) {
        if (it->second.code == code)
            it = records.erase(it);
        else
            ++it;
    }
}

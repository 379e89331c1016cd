// The score table's text on arbitrary bytes, read as a table text and as a
// single line. Every line the table writes must read back as one record.
#include "store/TScoresTable.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TScoresTable table;
    table.LoadFromText(text);
    table.AddFromLine(text);
    std::string saved;
    table.SaveToText(saved);

    TScoresTable reloaded;
    reloaded.LoadFromText(saved);
    const auto lines = static_cast<std::size_t>(std::count(saved.begin(), saved.end(), '\n'));
    if (reloaded.records.size() != lines)
        std::abort();
    reloaded.RemoveCode("0");
    return 0;
}

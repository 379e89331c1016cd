// The structured text reader on arbitrary bytes, then the writer on whatever
// it stored, then the reader again on that output, and every getter on every
// key.
#include "store/OConfig.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    OConfig store;
    store.LoadFromString(text);
    for (const auto& entry : store.values) {
        const char* key = entry.first.c_str();
        store.GetInt(key, 0);
        store.GetDouble(key, 0.0);
        store.GetString(key, "");
        int count = 0;
        std::unique_ptr<int[]> numbers(store.GetIntArray(key, &count, ' '));
        std::unique_ptr<char[]> cString(store.GetCString(key, nullptr));
    }
    OConfig back;
    back.LoadFromString(store.SaveToText());
    back.LoadFromText(text.c_str());
    return 0;
}

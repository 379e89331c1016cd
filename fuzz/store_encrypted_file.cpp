// An enciphered text file's bytes as LoadEncryptedFile sees them after
// reading, under a fixed key. Whatever loads must save and load again to the
// same text.
#include "store/EncryptedTextFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    std::string text;
    if (!DecodeEncryptedText(file, text, "FuzzKey8", 8))
        return 0;
    std::string encoded;
    std::string again;
    if (!EncodeEncryptedText(text, "FuzzKey8", 8, encoded) ||
        !DecodeEncryptedText(encoded, again, "FuzzKey8", 8) || again != text)
        std::abort();
    return 0;
}

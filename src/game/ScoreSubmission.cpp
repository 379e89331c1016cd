/*
 * Builds the text of a score submission and turns it into a string of digits. The check bytes go
 * in front of the text and pass through the same chained XOR.
 */
#include "game/ScoreSubmission.h"

#include "game/GameLinks.h"

#include <cstdio>
#include <iterator>
#include <vector>

std::string SubmissionPayload(int score, int modeNumber, const std::string& name) {
    return std::to_string(score) + '\t' + std::to_string(modeNumber) + '\t' + name + g_submitTail;
}

std::string EncodeSubmission(const std::string& text) {
    unsigned char sum = 0;
    unsigned char maskedSum = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The sums wrap at 256: 250 plus 10 leaves 4.
        sum = static_cast<unsigned char>(sum + byte);
        maskedSum = static_cast<unsigned char>(maskedSum + (byte ^ g_submitMask));
    }
    std::vector<unsigned char> bytes{sum, maskedSum};
    bytes.insert(bytes.end(), text.begin(), text.end());

    std::string digits;
    digits.reserve(bytes.size() * 3);
    unsigned char previous = g_submitStart;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The position counts the two check bytes, so the text starts at table entry 2.
        const unsigned v = previous ^ bytes[i] ^ g_submitTable[i % std::size(g_submitTable)];
        char triple[4];
        // Zero padding keeps the groups at equal width: 7 becomes 007.
        std::snprintf(triple, sizeof triple, "%03u", v);
        digits += triple;
        previous = bytes[i];
    }
    return digits;
}

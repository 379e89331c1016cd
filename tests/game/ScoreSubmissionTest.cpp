// The score link: its payload, and its encoding checked by a decoder written
// here from the description of the encoding, as the receiving script would.

#include "game/ScoreSubmission.h"

#include "game/GameLinks.h"

#include <cctype>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Decoded {
    unsigned char sum = 0;
    unsigned char maskedSum = 0;
    std::string text;
};

// Every 3 digits are one value v; the byte is v XOR the byte before (the
// start value for the first) XOR the table entry of its position. The first
// two bytes are the check bytes.
std::optional<Decoded> Decode(const std::string& digits) {
    if (digits.size() % 3 != 0 || digits.size() < 6)
        return std::nullopt;
    std::vector<unsigned char> bytes;
    unsigned char previous = g_submitStart;
    for (std::size_t i = 0; i < digits.size(); i += 3) {
        int v = 0;
        for (std::size_t k = i; k < i + 3; ++k) {
            if (!std::isdigit(static_cast<unsigned char>(digits[k])))
                return std::nullopt;
            v = v * 10 + (digits[k] - '0');
        }
        if (v > 255)
            return std::nullopt;
        const auto byte =
            static_cast<unsigned char>(v ^ previous ^ g_submitTable[bytes.size() % 10]);
        bytes.push_back(byte);
        previous = byte;
    }
    return Decoded{bytes[0], bytes[1], std::string(bytes.begin() + 2, bytes.end())};
}

unsigned char SumOf(const std::string& text, unsigned char mask) {
    unsigned sum = 0;
    for (const char c : text)
        sum += static_cast<unsigned char>(c) ^ mask;
    return static_cast<unsigned char>(sum & 0xFF);
}

TEST(ScoreSubmission, ThePayloadIsScoreModeNameAndTheTail) {
    EXPECT_EQ(SubmissionPayload(1520, 5, "Player"), "1520\t5\tPlayer\tqzl\texe");
    EXPECT_EQ(SubmissionPayload(0, 12, ""), "0\t12\t\tqzl\texe");
}

TEST(ScoreSubmission, TheExamplePayloadGivesSixtyNineDigits) {
    const std::string payload = SubmissionPayload(1520, 5, "Player");
    ASSERT_EQ(payload.size(), 21u);
    const std::string digits = EncodeSubmission(payload);
    EXPECT_EQ(digits.size(), 69u);
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos);
}

TEST(ScoreSubmission, TheDecoderRecoversThePayloadAndBothCheckBytes) {
    const std::string payloads[] = {
        "",
        "1520\t5\tPlayer\tqzl\texe",
        // Longer than the table, so every entry is used more than once.
        SubmissionPayload(500000000, 12, "ABCDEFGHIJKLMNOPQRSTUVWXY"),
        // Bytes above 127, and bytes equal to the mask and the start value.
        std::string("\xFF\x80\xA7\x3C\x00 z", 7),
    };
    for (const std::string& payload : payloads) {
        SCOPED_TRACE(payload);
        const std::string digits = EncodeSubmission(payload);
        EXPECT_EQ(digits.size(), 3 * (payload.size() + 2));
        const std::optional<Decoded> decoded = Decode(digits);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->text, payload);
        EXPECT_EQ(decoded->sum, SumOf(payload, 0));
        EXPECT_EQ(decoded->maskedSum, SumOf(payload, g_submitMask));
    }
}

} // namespace

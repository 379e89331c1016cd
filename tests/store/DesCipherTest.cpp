/*
 * Checks the DES variant at two levels: single blocks with a prepared key schedule, and whole
 * buffers through DesEncrypt and DesDecrypt. The buffer functions add filler and a count byte, so
 * a cipher is always longer than its text, and deciphering uses that byte to find the text's
 * length. Helpers turn hex and text into byte vectors and size the outputs. Buffers are prefilled
 * with 0xEE where a test must prove that a refused call wrote nothing.
 */
#include "store/DesCipher.h"

#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Vectors under non-zero keys come from tests/store/des_reference.py, a
// bit-by-bit Python transcription of the algorithm written apart from this
// code. Run with --check-openssl, it also matches its plain FIPS core against
// openssl's DES on 200 random keys and blocks, and its variant against
// openssl's DES conjugated by the permutation IP^-1 . reverse-halves . IP.

namespace {

using Bytes = std::vector<unsigned char>;

// Skips blanks between groups, so long ciphers can be written block by block. Digits must come in
// whole pairs, because the pointer moves by two each time.
Bytes Hex(const char* text) {
    Bytes bytes;
    for (const char* p = text; *p;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        bytes.push_back(static_cast<unsigned char>(std::stoi(std::string(p, 2), nullptr, 16)));
        p += 2;
    }
    return bytes;
}

Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Bytes Encrypt(const Bytes& text, const char* key) {
    // Eight spare bytes are enough for any text: the cipher is rounded up to the next multiple of
    // 8 above the text's length, so 8 bytes become 16 and 9 also become 16. The key must have at
    // least 8 characters, as that length is passed on.
    Bytes out(text.size() + 8, 0xEE);
    const int size = DesEncrypt(text.data(), static_cast<int>(text.size()), out.data(),
                                static_cast<int>(out.size()), key, 8);
    EXPECT_GE(size, 0);
    out.resize(static_cast<std::size_t>(size));
    return out;
}

// The deciphered text, or the bytes written and the result when it is not a length.
Bytes Decrypt(const Bytes& cipher, const char* key, int* result = nullptr) {
    Bytes out(cipher.size(), 0xEE);
    const int length = DesDecrypt(cipher.data(), static_cast<int>(cipher.size()), out.data(),
                                  static_cast<int>(out.size()), key, 8);
    if (result)
        *result = length;
    // The result comes from a deciphered byte and can be negative or larger than the buffer, for
    // instance 100 for a single block. In those cases out keeps its full size.
    if (length >= 0 && length <= static_cast<int>(out.size()))
        out.resize(static_cast<std::size_t>(length));
    return out;
}

// Hex strings of 16 digits each, one 8-byte block per field.
struct BlockCase {
    const char* key;
    const char* plain;
    const char* cipher;
};

const BlockCase kBlockCases[] = {
    // The two known answers of the all-zero key.
    {"0000000000000000", "0000000000000000", "329A716B434EC8DA"},
    {"0000000000000000", "0001020304050607", "881E42259FEA4064"},
    // Derived with the reference; the first is the FIPS textbook pair, which
    // plain DES takes to 85E813540F0AB405.
    {"133457799BBCDFF1", "0123456789ABCDEF", "AAB8408C1EB3AB9E"},
    {"4C756D6176616C65", "54696C6573212121", "BE00C94937DC6FBF"},
    {"FFFFFFFFFFFFFFFF", "0000000000000000", "A3AAFA71AB4FE7BA"},
    {"0123456789ABCDEF", "4E6F772069732074", "8798DA0D2656B553"},
};

} // namespace

TEST(DesBlock, KnownAnswersBothWays) {
    for (const BlockCase& c : kBlockCases) {
        // The key bytes are a temporary that is gone after this statement, so the schedule must
        // not point back to them.
        const DesKeySchedule schedule = DesMakeKeySchedule(Hex(c.key).data());
        Bytes block = Hex(c.plain);
        DesEncryptBlock(block.data(), schedule);
        EXPECT_EQ(block, Hex(c.cipher)) << c.key << " " << c.plain;
        DesDecryptBlock(block.data(), schedule);
        EXPECT_EQ(block, Hex(c.plain)) << c.key << " " << c.plain;
    }
}

// DES uses 56 of the 64 key bits and leaves out the lowest bit of each byte. Flipping it turns
// 0x13 into 0x12 and 0x34 into 0x35 without changing the cipher.
TEST(DesBlock, KeyParityBitsTakeNoPart) {
    const Bytes key = Hex("133457799BBCDFF1");
    Bytes flipped = key;
    for (unsigned char& byte : flipped)
        byte ^= 1;
    Bytes a = Hex("0123456789ABCDEF");
    Bytes b = a;
    DesEncryptBlock(a.data(), DesMakeKeySchedule(key.data()));
    DesEncryptBlock(b.data(), DesMakeKeySchedule(flipped.data()));
    EXPECT_EQ(a, b);
}

TEST(DesEncrypt, KnownAnswersWithZeroFiller) {
    struct Case {
        std::string text;
        const char* cipher;
    };
    // Covers an empty text, a partly filled block, a full block and several blocks. Empty text
    // still gives one block, and the 32 bytes of the last text give five, because the count byte
    // always needs room.
    const Case cases[] = {
        {"", "F41B0E3A669EC48B"},
        {"abc", "27790E26703ABBE3"},
        {"12345678", "959EADD26A41549C 49BB83891BF9EC9E"},
        {"Game = {\n\tOptions = {\n\t\tSound=1\n",
         "096C673297579138 2F5B00A4D9036C0D 6A4811474D80F17F 9D8E509AFAD99D78 604055A432EC9E13"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Encrypt(Text(c.text), "Caramel5"), Hex(c.cipher)) << c.text;
        EXPECT_EQ(Decrypt(Hex(c.cipher), "Caramel5"), Text(c.text)) << c.text;
    }
}

TEST(DesEncrypt, LengthsRoundUpToTheNextBlockAndDecipherBack) {
    // The cipher length is (n / 8 + 1) * 8: 7 bytes and their count fill one block, 8 bytes need a
    // second, and 100 bytes give 13 * 8 = 104.
    const std::pair<int, int> cases[] = {{0, 8},  {1, 8},   {7, 8},   {8, 16},
                                         {9, 16}, {15, 16}, {16, 24}, {100, 104}};
    for (const auto& [length, cipherLength] : cases) {
        Bytes text(static_cast<std::size_t>(length));
        for (int i = 0; i < length; ++i)
            text[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i * 37 + 5);
        const Bytes cipher = Encrypt(text, "Caramel5");
        EXPECT_EQ(static_cast<int>(cipher.size()), cipherLength) << length;
        EXPECT_EQ(Decrypt(cipher, "Caramel5"), text) << length;
        EXPECT_EQ(Encrypt(text, "Caramel5"), cipher) << "filler is not zero, length " << length;
    }
}

TEST(DesEncrypt, UsesOnlyTheFirstEightKeyBytes) {
    const Bytes text = Text("any text at all");
    Bytes longKeyCipher(16);
    EXPECT_EQ(DesEncrypt(text.data(), 15, longKeyCipher.data(), 16, "Caramel5 and more", 17), 16);
    EXPECT_EQ(longKeyCipher, Encrypt(text, "Caramel5"));
}

// The return value is the size needed, not a sign of success, so a caller has to compare it with
// its capacity before using the output.
TEST(DesEncrypt, CapacityOneByteShortReturnsTheSizeAndWritesNothing) {
    const Bytes text = Text("nine byte");
    Bytes out(15, 0xEE);
    EXPECT_EQ(DesEncrypt(text.data(), 9, out.data(), 15, "Caramel5", 8), 16);
    EXPECT_EQ(out, Bytes(15, 0xEE));
}

TEST(DesEncrypt, RefusesBadLengthsAndShortKeys) {
    const Bytes text = Text("abc");
    Bytes out(16, 0xEE);
    EXPECT_EQ(DesEncrypt(text.data(), -1, out.data(), 16, "Caramel5", 8), -1);
    EXPECT_EQ(DesEncrypt(text.data(), INT_MIN, out.data(), 16, "Caramel5", 8), -1);
    // The cipher length of these would pass the int range.
    EXPECT_EQ(DesEncrypt(text.data(), INT_MAX, out.data(), INT_MAX, "Caramel5", 8), -1);
    // 2147483640 is a multiple of 8, so one more block would make 2147483648, one past INT_MAX.
    // The real buffers are tiny, so the refusal has to come before any byte is read or written.
    EXPECT_EQ(DesEncrypt(text.data(), INT_MAX - 7, out.data(), INT_MAX, "Caramel5", 8), -1);
    EXPECT_EQ(DesEncrypt(text.data(), 3, out.data(), 16, "Caramel", 7), -1);
    EXPECT_EQ(DesEncrypt(text.data(), 3, out.data(), 16, nullptr, 8), -1);
    EXPECT_EQ(out, Bytes(16, 0xEE));
}

TEST(DesDecrypt, ShortInputGivesZeroAndTrailingBytesAreIgnored) {
    const Bytes cipher = Encrypt(Text("0123456789abcdef"), "Caramel5");
    ASSERT_EQ(cipher.size(), 24u);
    // Fewer than 8 bytes hold no whole block; this counts as empty output, not as an error.
    for (int length = 1; length < 8; ++length) {
        Bytes out(8, 0xEE);
        EXPECT_EQ(DesDecrypt(cipher.data(), length, out.data(), 8, "Caramel5", 8), 0);
        EXPECT_EQ(out, Bytes(8, 0xEE));
    }
    Bytes withTail = cipher;
    // 28 bytes are three blocks and a tail of 4. The tail is dropped, and the count byte is taken
    // from the third block, giving 16.
    withTail.insert(withTail.end(), {1, 2, 3, 4});
    Bytes out(28);
    EXPECT_EQ(DesDecrypt(withTail.data(), 28, out.data(), 28, "Caramel5", 8), 16);
}

TEST(DesDecrypt, RefusesBadLengthsSmallCapacitiesAndShortKeys) {
    const Bytes cipher = Encrypt(Text("abc"), "Caramel5");
    Bytes out(8, 0xEE);
    EXPECT_EQ(DesDecrypt(cipher.data(), -8, out.data(), 8, "Caramel5", 8), -1);
    // The text is only 3 bytes long, but the output needs room for the whole deciphered block.
    // Unlike DesEncrypt, a small capacity gives -1 here and not the size needed.
    EXPECT_EQ(DesDecrypt(cipher.data(), 8, out.data(), 7, "Caramel5", 8), -1);
    EXPECT_EQ(DesDecrypt(cipher.data(), 8, out.data(), 0, "Caramel5", 8), -1);
    EXPECT_EQ(DesDecrypt(cipher.data(), 8, out.data(), 8, "Caramel", 7), -1);
    EXPECT_EQ(DesDecrypt(cipher.data(), 8, out.data(), 8, nullptr, 8), -1);
    EXPECT_EQ(out, Bytes(8, 0xEE));
}

// With a zero initial vector, the first cipher block of a one-block text is
// the block transform of the plain block itself, so any count byte can be made.
TEST(DesDecrypt, CountByteIsReadAsSigned) {
    const DesKeySchedule schedule =
        DesMakeKeySchedule(reinterpret_cast<const unsigned char*>("Caramel5"));
    // Results can exceed the 7 text bytes that one block can hold, and 0xFF gives -1, the same
    // value as a refusal. Callers therefore have to check the range before using the result as a
    // length.
    const std::pair<unsigned char, int> cases[] = {{0, 0},     {7, 7},       {8, 8},
                                                   {100, 100}, {0x80, -128}, {0xFF, -1}};
    for (const auto& [countByte, expected] : cases) {
        Bytes block = {1, 2, 3, 4, 5, 6, 7, countByte};
        DesEncryptBlock(block.data(), schedule);
        int result = 0;
        Decrypt(block, "Caramel5", &result);
        EXPECT_EQ(result, expected) << int{countByte};
    }
}

// Input and output are the same buffer. Deciphering a chained block needs the cipher block before
// it, which has already been overwritten by then, so a text of several blocks is needed to show
// that it was kept.
TEST(DesDecrypt, WorksInPlace) {
    const Bytes text = Text("in place, over several blocks");
    Bytes buffer = Encrypt(text, "Caramel5");
    const int length = DesDecrypt(buffer.data(), static_cast<int>(buffer.size()), buffer.data(),
                                  static_cast<int>(buffer.size()), "Caramel5", 8);
    ASSERT_EQ(length, static_cast<int>(text.size()));
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + length), text);
}

#!/usr/bin/env python3
"""Reference for the game's DES variant, written bit by bit from the algorithm
and independent of src/store. It prints the vectors of DesCipherTest.cpp and
EncryptedTextFileTest.cpp.

The variant is FIPS 46 DES except that each 32-bit half of the permuted block
is taken least significant byte first (after IP, and again before IP^-1).

Run from anywhere: python3 tests/store/des_reference.py
With --check-openssl it also compares the plain FIPS core against
`openssl enc -des-ecb` (legacy provider) on random keys and blocks, and the
variant against openssl's DES conjugated by Q = IP^-1 . reverse-halves . IP,
a second derivation that uses no table of this file but IP.
"""
import random
import subprocess
import sys

IP = [58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
      62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
      57, 49, 41, 33, 25, 17, 9, 1, 59, 51, 43, 35, 27, 19, 11, 3,
      61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7]
FP = [40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
      38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
      36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
      34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9, 49, 17, 57, 25]
E = [32, 1, 2, 3, 4, 5, 4, 5, 6, 7, 8, 9, 8, 9, 10, 11, 12, 13,
     12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21, 22, 23, 24, 25,
     24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1]
P = [16, 7, 20, 21, 29, 12, 28, 17, 1, 15, 23, 26, 5, 18, 31, 10,
     2, 8, 24, 14, 32, 27, 3, 9, 19, 13, 30, 6, 22, 11, 4, 25]
PC1 = [57, 49, 41, 33, 25, 17, 9, 1, 58, 50, 42, 34, 26, 18,
       10, 2, 59, 51, 43, 35, 27, 19, 11, 3, 60, 52, 44, 36,
       63, 55, 47, 39, 31, 23, 15, 7, 62, 54, 46, 38, 30, 22,
       14, 6, 61, 53, 45, 37, 29, 21, 13, 5, 28, 20, 12, 4]
PC2 = [14, 17, 11, 24, 1, 5, 3, 28, 15, 6, 21, 10,
       23, 19, 12, 4, 26, 8, 16, 7, 27, 20, 13, 2,
       41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48,
       44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32]
SHIFTS = [1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1]
S = [
    [14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7,
     0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8,
     4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0,
     15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13],
    [15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10,
     3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5,
     0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15,
     13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9],
    [10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8,
     13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1,
     13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7,
     1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12],
    [7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15,
     13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9,
     10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4,
     3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14],
    [2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9,
     14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6,
     4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14,
     11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3],
    [12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11,
     10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8,
     9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6,
     4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13],
    [4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1,
     13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6,
     1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2,
     6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12],
    [13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7,
     1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2,
     7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8,
     2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11],
]


# Bits are lists of 0/1, bit 1 of FIPS numbering first.
def to_bits(data):
    return [(byte >> (7 - i)) & 1 for byte in data for i in range(8)]


def from_bits(bits):
    return bytes(sum(bit << (7 - i) for i, bit in enumerate(bits[k:k + 8]))
                 for k in range(0, len(bits), 8))


def permute(bits, table):
    return [bits[n - 1] for n in table]


def subkeys(key):
    cd = permute(to_bits(key[:8]), PC1)
    c, d = cd[:28], cd[28:]
    keys = []
    for shift in SHIFTS:
        c, d = c[shift:] + c[:shift], d[shift:] + d[:shift]
        keys.append(permute(c + d, PC2))
    return keys


def f(r, k):
    x = [a ^ b for a, b in zip(permute(r, E), k)]
    out = []
    for i in range(8):
        six = x[6 * i:6 * i + 6]
        row = six[0] * 2 + six[5]
        column = six[1] * 8 + six[2] * 4 + six[3] * 2 + six[4]
        value = S[i][row * 16 + column]
        out += [(value >> (3 - j)) & 1 for j in range(4)]
    return permute(out, P)


def reverse_bytes_of_half(bits):
    # The half read least significant byte first: its four bytes swap order.
    return [bit for k in (3, 2, 1, 0) for bit in bits[8 * k:8 * k + 8]]


def block(data, key, decipher=False, variant=True):
    keys = subkeys(key)
    if decipher:
        keys = keys[::-1]
    bits = permute(to_bits(data), IP)
    l, r = bits[:32], bits[32:]
    if variant:
        l, r = reverse_bytes_of_half(l), reverse_bytes_of_half(r)
    for k in keys:
        l, r = r, [a ^ b for a, b in zip(l, f(r, k))]
    if variant:
        l, r = reverse_bytes_of_half(l), reverse_bytes_of_half(r)
    return from_bits(permute(r + l, FP))


def des_encrypt(text, key):
    """DesEncrypt with every filler byte zero."""
    out = b""
    chain = bytes(8)
    blocks = [text[i:i + 8] for i in range(0, len(text), 8)]
    if len(text) % 8 == 0:
        blocks.append(b"")
    for piece in blocks:
        work = bytearray(piece + bytes(8 - len(piece)))
        if len(piece) < 8:
            work[7] = len(piece)
        chain = block(bytes(a ^ b for a, b in zip(work, chain)), key)
        out += chain
    return out


def crc32_bzip2(data):
    register = 0xFFFFFFFF
    for byte in data:
        register ^= byte << 24
        for _ in range(8):
            register = ((register << 1) ^ 0x04C11DB7 if register & 0x80000000 else register << 1)
            register &= 0xFFFFFFFF
    return register ^ 0xFFFFFFFF


def encrypted_file(text, key):
    return des_encrypt(text, key) + crc32_bzip2(text).to_bytes(4, "little")


def openssl_des(data, key):
    result = subprocess.run(
        ["openssl", "enc", "-des-ecb", "-nopad", "-K", key.hex(),
         "-provider", "legacy", "-provider", "default"],
        input=data, capture_output=True, check=True)
    return result.stdout


def q_permutation(data):
    """IP^-1 . reverse-halves . IP, built from IP alone."""
    inverse = [0] * 64
    for position, source in enumerate(IP):
        inverse[source - 1] = position + 1
    bits = permute(to_bits(data), IP)
    bits = reverse_bytes_of_half(bits[:32]) + reverse_bytes_of_half(bits[32:])
    return from_bits(permute(bits, inverse))


def check_openssl():
    rng = random.Random(46)
    for _ in range(200):
        key = bytes(rng.randrange(256) for _ in range(8))
        data = bytes(rng.randrange(256) for _ in range(8))
        assert block(data, key, variant=False) == openssl_des(data, key)
        assert block(data, key) == q_permutation(openssl_des(q_permutation(data), key))
        assert block(block(data, key), key, decipher=True) == data
    print("openssl cross-check: 200 random keys and blocks agree")


def hexs(data):
    return " ".join("%02X" % b for b in data)


def main():
    zero = bytes(8)
    counting = bytes(range(8))
    assert block(zero, zero, variant=False).hex() == "8ca64de9c1b123a7"
    assert block(zero, zero).hex() == "329a716b434ec8da"
    assert block(counting, zero).hex() == "881e42259fea4064"
    assert block(bytes.fromhex("0123456789abcdef"), bytes.fromhex("133457799bbcdff1"),
                 variant=False).hex() == "85e813540f0ab405"
    assert crc32_bzip2(b"abc") == 0x648CBB73 and crc32_bzip2(b"123456789") == 0xFC891918
    if "--check-openssl" in sys.argv:
        check_openssl()

    print("Block vectors (key, plain, cipher):")
    for key, data in [(bytes.fromhex("133457799bbcdff1"), bytes.fromhex("0123456789abcdef")),
                      (b"Lumavale", b"Tiles!!!"),
                      (b"\xff" * 8, bytes(8)),
                      (bytes.fromhex("0123456789abcdef"), b"Now is t")]:
        print("  ", hexs(key), "|", hexs(data), "|", hexs(block(data, key)))

    print("DesEncrypt with zero filler, key 'Caramel5':")
    for text in [b"", b"abc", b"12345678", b"Game = {\n\tOptions = {\n\t\tSound=1\n"]:
        print("  ", repr(text), "|", hexs(des_encrypt(text, b"Caramel5")))

    print("Enciphered file of 'a=5\\n' under key 12345678:")
    print("  ", hexs(encrypted_file(b"a=5\n", b"12345678")))


if __name__ == "__main__":
    main()

// Throughput of the file cipher on 1 MiB: every picture of the game is
// deciphered at start-up.
#include "store/DesCipher.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int kMiB = 1 << 20;
// Exactly 8 characters, to match the key length passed as a literal in each call.
constexpr const char* kKey = "BenchKey";

void BM_DesEncrypt1MiB(benchmark::State& state) {
    std::vector<unsigned char> text(kMiB);
    // The product peaks near 137 million, which fits an int, and the cast keeps its low byte: i =
    // 2 gives 262, stored as 6.
    for (int i = 0; i < kMiB; ++i)
        text[i] = static_cast<unsigned char>(i * 131);
    // Leaves room for one 8-byte DES block beyond the text, should the output be longer than the
    // input.
    std::vector<unsigned char> cipher(kMiB + 8);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DesEncrypt(text.data(), kMiB, cipher.data(), kMiB + 8, kKey, 8));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kMiB);
}
BENCHMARK(BM_DesEncrypt1MiB)->Unit(benchmark::kMillisecond);

void BM_DesDecrypt1MiB(benchmark::State& state) {
    std::vector<unsigned char> text(kMiB);
    for (int i = 0; i < kMiB; ++i)
        text[i] = static_cast<unsigned char>(i * 131);
    std::vector<unsigned char> cipher(kMiB + 8);
    // Runs once, outside the timed loop; the length it returns, not kMiB, is what the decryption
    // gets.
    const int cipherLength = DesEncrypt(text.data(), kMiB, cipher.data(), kMiB + 8, kKey, 8);
    std::vector<unsigned char> plain(kMiB + 8);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            DesDecrypt(cipher.data(), cipherLength, plain.data(), kMiB + 8, kKey, 8));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kMiB);
}
BENCHMARK(BM_DesDecrypt1MiB)->Unit(benchmark::kMillisecond);

} // namespace

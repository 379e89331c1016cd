// The real fonts: measuring words as the rich-text layout does (one call per
// word, in two faces and sizes) and drawing a line of text into a layer.
#include "platform/sdl/FreeTypeFonts.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

// A hex escape takes in every hex digit after it, so \xE9t ends at the t; before a letter from a
// to f the literal would need splitting.
const char* const words[] = {"The",   "pieces",  "rise",     "from", "below,",    "and",
                             "every", "cascade", "scores",   "more", "than",      "the",
                             "last",  "one:",    "Lumavale", "1234", "\xE9t\xE9", "W"};

platform::Font font(const char* face, int pixelHeight, bool bold) {
    platform::Font f;
    f.face = face;
    f.pixelHeight = pixelHeight;
    f.bold = bold;
    return f;
}

void MeasureWords(benchmark::State& state) {
    // Made before the loop, so that setting up the fonts is not timed.
    auto fonts = platform::makeFreeTypeFonts();
    const platform::Font faces[] = {font("Arial", 13, false), font("Times New Roman", 19, true)};
    for (auto _ : state) {
        for (const platform::Font& f : faces) {
            for (const char* word : words) {
                benchmark::DoNotOptimize(fonts->measure(f, word));
            }
        }
    }
    // Each pass measures 18 words in 2 faces, 36 items; the 2 is the length of faces and must
    // change with it.
    state.SetItemsProcessed(state.iterations() * 2 * static_cast<long>(std::size(words)));
}
BENCHMARK(MeasureWords);

void DrawLine(benchmark::State& state) {
    auto fonts = platform::makeFreeTypeFonts();
    // White, 3 bytes a pixel: a row takes 1200 bytes, the whole 24000. The target below points
    // into this buffer, so it must not be resized.
    std::vector<std::uint8_t> pixels(400 * 20 * 3, 0xFF);
    const platform::PixelRows target{pixels.data(), 400 * 3, 400, 20};
    const std::string line = "Every cascade scores more than the last one.";
    const platform::Font arial = font("Arial", 13, false);
    for (auto _ : state) {
        fonts->draw(target, arial, 0x000000, 0xFFFFFF, 2, 1, line);
        benchmark::ClobberMemory();
    }
    // Counts the line's 44 characters, so the rate is per character.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(line.size()));
}
BENCHMARK(DrawLine);

} // namespace

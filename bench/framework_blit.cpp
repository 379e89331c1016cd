// The blitter's modes over a full 800x600 frame, as a full redraw draws a
// background, and over a 44x44 piece with a transparency plane, as the board
// draws every piece.
#include "framework/image/OBitmap.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>

namespace {

// The enumerators also serve as the benchmark's "mode" argument, and `Blit` casts the number back.
enum Mode { kCopy, kKeyed, kBlend, kPlane };

std::unique_ptr<OBitmap> Source(int width, int height, Mode mode) {
    auto source = std::make_unique<OBitmap>(width, height, nullptr);
    for (int row = 0; row < height; ++row) {
        std::uint8_t* p = source->Row(row);
        for (int i = 0; i < width * 3; ++i) {
            // Bytes rise by one along a row and wrap at 256, so no pixel can hold FF 00 FF: the
            // keyed modes have a key set, but no pixel that matches it.
            p[i] = static_cast<std::uint8_t>(row * 7 + i);
        }
    }
    if (mode == kKeyed) {
        source->colorKey = 0xFF00FF;
    } else if (mode == kBlend) {
        source->colorKey = 0xFF00FF;
        source->alphaLevel = 100;
    } else if (mode == kPlane) {
        const int size = width * height + width + 1;
        source->pixels->alphaPlane =
            std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(size));
        for (int i = 0; i < size; ++i) {
            // Every third entry is 0 and the others take the low byte of `i`, so neighbouring
            // pixels differ: entries 1 to 4 are 1, 2, 0, 4.
            source->pixels->alphaPlane[i] = static_cast<std::uint8_t>(i % 3 == 0 ? 0 : i);
        }
    }
    return source;
}

void Blit(benchmark::State& state) {
    const auto mode = static_cast<Mode>(state.range(0));
    const int size = static_cast<int>(state.range(1));
    OBitmap target(800, 600, nullptr);
    // A size of 800 stands for the 800 x 600 frame; another size means a square.
    const auto source = Source(size == 800 ? 800 : size, size == 800 ? 600 : size, mode);
    for (auto _ : state) {
        // The target isn't cleared between iterations, so each blit lands on the result of the one
        // before.
        target.Blit(source.get(), 0, 0, nullptr);
        benchmark::DoNotOptimize(target.GetBits());
    }
    // Items are source pixels, 480000 or 1936 an iteration, which makes the rates of both sizes
    // comparable.
    state.SetItemsProcessed(state.iterations() * source->Width() * source->Height());
}

BENCHMARK(Blit)
    ->ArgNames({"mode", "size"})
    ->ArgsProduct({{kCopy, kKeyed, kBlend, kPlane}, {800, 44}});

} // namespace

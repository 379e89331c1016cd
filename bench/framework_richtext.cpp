// Rich text in the real Arial-compatible font: the markup pre-pass on
// tag-heavy text of growing size (it should stay linear), laying out a
// help-sized document, and one scroll step's render in pixel mode.
#include "framework/richtext/AScrollText.h"
#include "framework/richtext/MarkupText.h"
#include "platform/sdl/FreeTypeFonts.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// About `paragraphs` * 400 bytes of help-like markup.
std::string Document(int paragraphs) {
    std::string text;
    for (int p = 0; p < paragraphs; ++p) {
        // The number makes each heading different, while the six sentences below it repeat.
        text += "<b>Heading " + std::to_string(p) + "</b><br>";
        for (int s = 0; s < 6; ++s) {
            text += "Match three or more <i>pieces</i> of one colour in a row, and the "
                    "<u>cascade</u> scores more. ";
        }
        text += "<br><br>";
    }
    return text;
}

void BM_PrepareMarkup(benchmark::State& state) {
    const std::string text = Document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(PrepareMarkup(text));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    // The complexity fit uses the real byte length, not the paragraph count, because that is the
    // input the pre-pass walks through.
    state.SetComplexityN(static_cast<std::int64_t>(text.size()));
}
// Runs with 4, 16, 64, 256 and 1024 paragraphs. The linear fit is only reported: growth that isn't
// linear shows as a larger error and doesn't fail the run.
BENCHMARK(BM_PrepareMarkup)->RangeMultiplier(4)->Range(4, 1024)->Complexity(benchmark::oN);

void BM_LayOutDocument(benchmark::State& state) {
    // The fonts go in before the view is built, so that the layout measures with them from the
    // start.
    platform::installFonts(platform::makeFreeTypeFonts());
    const std::string text = Document(static_cast<int>(state.range(0)));
    AScrollText view(nullptr, 0, 0, 480, 320, "", 1, false, 0);
    for (auto _ : state) {
        // The view is reused, so an iteration times replacing the text and laying it out, not
        // building the view.
        view.SetText(text, 1, false);
        benchmark::DoNotOptimize(view.lines.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.SetComplexityN(static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_LayOutDocument)->RangeMultiplier(4)->Range(4, 256)->Complexity(benchmark::oN);

void BM_RenderScrollStep(benchmark::State& state) {
    platform::installFonts(platform::makeFreeTypeFonts());
    AScrollText view(nullptr, 0, 0, 480, 320, "", 1, false, 0);
    // Laid out once outside the loop, which leaves only the rendering in the measured time.
    view.SetText(Document(50), 1, false);
    const int middle = view.GetTextHeight() / 2;
    int position = middle;
    for (auto _ : state) {
        view.Render(position, true);
        // Alternates between the middle and 15 pixels below it, so no render repeats the position
        // of the one before and the view stays inside the document however many iterations run.
        position = position == middle ? middle + 15 : middle;
    }
}
BENCHMARK(BM_RenderScrollStep)->Unit(benchmark::kMicrosecond);

} // namespace

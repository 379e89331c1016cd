/*
 * Draws the rolling digit sprites for the score and the counters. Both public functions call
 * DigitClip, which makes one block of eight frames for each digit; seven frames advance the roll
 * and the eighth stops on the digit itself.
 */
#include "DigitArt.h"

#include "Canvas.h"
#include "Look.h"

#include <cmath>
#include <string>

namespace datagen {
namespace {

constexpr int kRollFrames = 7;    // frames before the settled one
constexpr double kRollDigits = 3; // digits that pass by during a roll

void DrawDigit(const Canvas& canvas, int digit, double dy, double size, const Colour& ink) {
    // Wraps values outside 0 to 9, which rolls towards low digits produce: -3 is drawn as 7.
    canvas.EmbossedText(std::to_string(((digit % 10) + 10) % 10), canvas.width() / 2.0,
                        canvas.height() / 2.0 + dy, size, FontStyle::SansBold, ink);
}

ArtClip DigitClip(const std::string& path, int width, int height, double size, const Colour& ink) {
    ArtClip clip;
    clip.path = path;
    for (int d = 0; d < 10; ++d) {
        std::vector<ArtFrame> frames;
        for (int f = 0; f <= kRollFrames; ++f) {
            // The roll runs from d − 3 up to d: the wheel turns upwards.
            const double position = d - kRollDigits + kRollDigits * f / kRollFrames;
            // Rounding down, not towards zero, keeps travel from going negative: -2.57 gives -3
            // and a travel of 0.43 of the height.
            const int shown = static_cast<int>(std::floor(position));
            // For d = 5, f = 1 and height 28, position is 2.43: digit 2 sits 12 pixels above the
            // centre and digit 3 sits 16 below it. At the last frame travel is exactly 0, so one
            // digit is drawn.
            const double travel = (position - shown) * height;
            Canvas canvas(width, height);
            cairo_rectangle(canvas.cr(), 0, 0, width, height);
            cairo_clip(canvas.cr());
            const Colour faded = f == kRollFrames ? ink : ink.WithAlpha(0.85);
            DrawDigit(canvas, shown, -travel, size, faded);
            if (travel > 0)
                DrawDigit(canvas, shown + 1, height - travel, size, faded);
            ArtFrame frame;
            frame.image = clip.AddImage(canvas.ToKeyed(kMagentaKey));
            frame.colorKey = kMagentaKey;
            frame.action = f == kRollFrames ? kStop : kAdvance;
            frames.push_back(frame);
        }
        clip.blocks.push_back(std::move(frames));
    }
    return clip;
}

} // namespace

ArtClip MakeScoreDigitsClip() {
    return DigitClip("clp/num.clp", 22, 30, 27, look::kGold);
}

ArtClip MakeCounterDigitsClip() {
    return DigitClip("clp/set02/003.clp", 20, 28, 25, look::kGlow);
}

} // namespace datagen

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class DibSection;
class OBitmap;

// Integer picture scaling with 12-bit fixed-point weights (4096 = 1.0); each
// output byte is the top byte of a 32-bit sum.

// One element of a weight table: w0 is the weight of its main contribution;
// w1 is the weight of its second part when it straddles a boundary (> 0), -1
// when it ends exactly on one, 0 otherwise. Whenever w1 is not 0 the other
// index advances after the element.
struct ScaleWeight {
    int w0;
    int w1;
};

// The weights of count elements of `units` length each, laid against
// boundaries every `count` units.
std::vector<ScaleWeight> MakeScaleWeights(int count, int units, bool shrink);

// The resamplers read and write bottom-up 24-bit rows; each pixel pointer is
// followed by its row stride, so a source standing in a wider strip is read
// row by row as it lies. Widths and heights are 16-bit unsigned values.

// Area average, for a destination no larger than the source either way.
void ShrinkPixels(const std::uint8_t* source, int sourceStride, int sourceWidth, int sourceHeight,
                  std::uint8_t* destination, int destinationStride, int destinationWidth,
                  int destinationHeight);
// Overlap-weighted, for a destination no smaller than the source either way.
void StretchPixels(const std::uint8_t* source, int sourceStride, int sourceWidth, int sourceHeight,
                   std::uint8_t* destination, int destinationStride, int destinationWidth,
                   int destinationHeight);

// A copy of source scaled to width x height inside a one-pixel border of the
// source's fill colour, which is also the copy's colour key; the copy is
// (width + 2) x (height + 2), in `strip` or with memory of its own. Null when
// width or height is not positive or the source has no pixels.
std::unique_ptr<OBitmap> ScaleBitmap(const OBitmap& source, int width, int height,
                                     DibSection* strip);

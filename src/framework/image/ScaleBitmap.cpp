/*
 * Scales 24-bit pictures with integer weights. ScaleBitmap resamples into a scratch image and
 * blits that into the bordered result; in between, Resample picks the shrinking or the stretching
 * loop, or splits the job into two passes. Both loops take one weight table per axis, multiply a
 * column weight by a row weight for each contribution and keep the top byte of the sum. They rely
 * on each table ending exactly on a boundary, which holds while its units do not exceed its count.
 */
#include "framework/image/ScaleBitmap.h"

#include "framework/image/OBitmap.h"

#include <cstddef>

namespace {

// A column weight times a row weight has 24 fraction bits, so the top byte of a sum is its whole
// part.
constexpr int kOne = 4096;

// The top byte of a 32-bit channel sum.
std::uint8_t TopByte(std::uint32_t sum) {
    return static_cast<std::uint8_t>(sum >> 24);
}

// At most 4096 * 4096 = 2^24; times 255 that is 4278190080, which fits 32 unsigned bits but not a
// signed int.
std::uint32_t Weight(int a, int b) {
    return static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b);
}

// Keeps the low 16 bits: 65536 becomes 0, and the resamplers then write nothing.
int AsUnsigned16(int value) {
    return static_cast<std::uint16_t>(value);
}

// Resamples in two passes when one direction grows and the other shrinks:
// the weight tables of either resampler hold for one kind of change only.
void Resample(const std::uint8_t* source, int sourceStride, int sourceWidth, int sourceHeight,
              std::uint8_t* destination, int destinationStride, int width, int height) {
    const bool grows = sourceWidth < width || sourceHeight < height;
    const bool shrinks = sourceWidth > width || sourceHeight > height;
    if (grows && shrinks) {
        // Width first, then height: 100 x 50 to 50 x 100 goes through 50 x 50. Each recursive call
        // changes one direction only, so neither splits again.
        OBitmap between(width, sourceHeight, nullptr);
        if (!between.HasPixels()) {
            return;
        }
        Resample(source, sourceStride, sourceWidth, sourceHeight, between.GetBits(),
                 between.Stride(), width, sourceHeight);
        Resample(between.GetBits(), between.Stride(), width, sourceHeight, destination,
                 destinationStride, width, height);
    } else if (grows) {
        StretchPixels(source, sourceStride, sourceWidth, sourceHeight, destination,
                      destinationStride, width, height);
    } else {
        // Equal sizes come here too: each weight is then {4096, -1} and the bytes are copied
        // unchanged.
        ShrinkPixels(source, sourceStride, sourceWidth, sourceHeight, destination,
                     destinationStride, width, height);
    }
}

} // namespace

// acc is how far past the last boundary the next element starts. With units no larger than count
// an element crosses at most one boundary, and the last one ends on a boundary because the total
// length is count * units. Shrinking 3 to 2 gives {2730, 0}, {1365, 1365}, {2730, -1}.
std::vector<ScaleWeight> MakeScaleWeights(int count, int units, bool shrink) {
    if (count <= 0) {
        return {};
    }
    // When shrinking, the parts that meet in one output pixel share the divisor count; when
    // stretching, an output pixel's own two parts share units. Either way they add up to at most
    // 4096.
    const int full = shrink ? units * kOne / count : kOne;
    const int divisor = shrink ? count : units;
    std::vector<ScaleWeight> weights(static_cast<std::size_t>(count));
    int acc = 0;
    for (ScaleWeight& weight : weights) {
        const int end = acc + units;
        if (end > count) {
            weight.w0 = (count - acc) * kOne / divisor;
            weight.w1 = (end - count) * kOne / divisor;
            acc = end - count;
        } else if (end == count) {
            weight = {full, -1};
            acc = 0;
        } else {
            weight = {full, 0};
            acc = end;
        }
    }
    return weights;
}

// Pushes each source pixel into up to four sums, two columns by two rows. cur gathers the output
// row being built, nxt the part of a straddling source row that belongs to the following one.
void ShrinkPixels(const std::uint8_t* source, int sourceStride, int sourceWidth, int sourceHeight,
                  std::uint8_t* destination, int destinationStride, int destinationWidth,
                  int destinationHeight) {
    sourceWidth = AsUnsigned16(sourceWidth);
    sourceHeight = AsUnsigned16(sourceHeight);
    destinationWidth = AsUnsigned16(destinationWidth);
    destinationHeight = AsUnsigned16(destinationHeight);
    if (sourceWidth == 0 || sourceHeight == 0) {
        return;
    }
    const auto wx = MakeScaleWeights(sourceWidth, destinationWidth, true);
    const auto wy = MakeScaleWeights(sourceHeight, destinationHeight, true);
    const auto sums = static_cast<std::size_t>(destinationWidth) * 3;
    std::vector<std::uint32_t> cur(sums);
    std::vector<std::uint32_t> nxt(sums);
    int written = 0;
    for (int r = 0; r < sourceHeight && written < destinationHeight; ++r) {
        const std::uint8_t* pixel = source + static_cast<std::ptrdiff_t>(r) * sourceStride;
        const ScaleWeight y = wy[r];
        int j = 0;
        for (int c = 0; c < sourceWidth && j < destinationWidth; ++c, pixel += 3) {
            const ScaleWeight x = wx[c];
            for (int k = 0; k < 3; ++k) {
                const auto value = static_cast<std::uint32_t>(pixel[k]);
                cur[j * 3 + k] += Weight(x.w0, y.w0) * value;
                // A positive w1 means that another output column follows, so j + 1 stays inside
                // the sums.
                if (x.w1 > 0) {
                    cur[(j + 1) * 3 + k] += Weight(x.w1, y.w0) * value;
                }
                if (y.w1 > 0) {
                    nxt[j * 3 + k] += Weight(x.w0, y.w1) * value;
                    if (x.w1 > 0) {
                        nxt[(j + 1) * 3 + k] += Weight(x.w1, y.w1) * value;
                    }
                }
            }
            if (x.w1 != 0) {
                ++j;
            }
        }
        // The source row has reached an output boundary: cur is written, nxt takes its place, and
        // the old sums are cleared so that they do not leak into a later row.
        if (y.w1 != 0) {
            std::uint8_t* out =
                destination + static_cast<std::ptrdiff_t>(written) * destinationStride;
            for (std::size_t i = 0; i < sums; ++i) {
                out[i] = TopByte(cur[i]);
            }
            ++written;
            cur.swap(nxt);
            std::fill(nxt.begin(), nxt.end(), 0u);
        }
    }
}

// Pulls each output pixel from up to four source pixels. Stretching 2 to 3 uses {4096, 0}, {2048,
// 2048}, {4096, -1}: the outer pixels are copies, the middle one the average.
void StretchPixels(const std::uint8_t* source, int sourceStride, int sourceWidth, int sourceHeight,
                   std::uint8_t* destination, int destinationStride, int destinationWidth,
                   int destinationHeight) {
    sourceWidth = AsUnsigned16(sourceWidth);
    sourceHeight = AsUnsigned16(sourceHeight);
    destinationWidth = AsUnsigned16(destinationWidth);
    destinationHeight = AsUnsigned16(destinationHeight);
    if (sourceWidth == 0 || sourceHeight == 0) {
        return;
    }
    const auto wx = MakeScaleWeights(destinationWidth, sourceWidth, false);
    const auto wy = MakeScaleWeights(destinationHeight, sourceHeight, false);
    int r = 0;
    for (int yIndex = 0; yIndex < destinationHeight && r < sourceHeight; ++yIndex) {
        const ScaleWeight y = wy[yIndex];
        const std::uint8_t* row0 = source + static_cast<std::ptrdiff_t>(r) * sourceStride;
        // r moves before row1 is formed, so row1 is the next source row when the output row
        // straddles two. On the last output row it lies past the picture, and w1 = -1 keeps it
        // from being read.
        if (y.w1 != 0) {
            ++r;
        }
        const std::uint8_t* row1 = source + static_cast<std::ptrdiff_t>(r) * sourceStride;
        std::uint8_t* out = destination + static_cast<std::ptrdiff_t>(yIndex) * destinationStride;
        int c = 0;
        for (int xIndex = 0; xIndex < destinationWidth && c < sourceWidth; ++xIndex, out += 3) {
            const ScaleWeight x = wx[xIndex];
            for (int k = 0; k < 3; ++k) {
                std::uint32_t v = Weight(x.w0, y.w0) * row0[c * 3 + k];
                if (x.w1 > 0) {
                    v += Weight(x.w1, y.w0) * row0[(c + 1) * 3 + k];
                }
                if (y.w1 > 0) {
                    v += Weight(x.w0, y.w1) * row1[c * 3 + k];
                    if (x.w1 > 0) {
                        v += Weight(x.w1, y.w1) * row1[(c + 1) * 3 + k];
                    }
                }
                out[k] = TopByte(v);
            }
            if (x.w1 != 0) {
                ++c;
            }
        }
    }
}

std::unique_ptr<OBitmap> ScaleBitmap(const OBitmap& source, int width, int height,
                                     DibSection* strip) {
    if (width <= 0 || height <= 0 || !source.HasPixels() || source.Width() <= 0 ||
        source.Height() <= 0) {
        return nullptr;
    }
    OBitmap scaled(width, height, nullptr);
    if (!scaled.HasPixels()) {
        return nullptr;
    }
    Resample(source.GetBits(), source.Stride(), source.Width(), source.Height(), scaled.GetBits(),
             scaled.Stride(), width, height);

    auto result = std::make_unique<OBitmap>();
    result->fillColor = source.fillColor;
    if (!result->Create(width + 2, height + 2, -1, strip)) {
        return nullptr;
    }
    // The offset leaves the border uncovered: a 10 x 5 picture sits in a 12 x 7 copy.
    result->Blit(&scaled, 1, 1, nullptr);
    result->SetColorKey(-1);
    return result;
}

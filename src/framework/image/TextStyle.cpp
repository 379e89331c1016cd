/*
 * Holds the shared text style and converts point sizes to pixels.
 */
#include "framework/image/TextStyle.h"

#include <cstdint>
#include <cstdlib>

TextStyle g_textStyle = {0x000000, 0xFFFFFF, 0, 1, 10, "Arial"};

int FontPixelHeight(int sizePt, int dotsPerInch) {
    const std::int64_t product = std::int64_t{sizePt} * dotsPerInch;
    // For 10 pt at 96: (1920 + 72) / 144 = 13.
    const std::int64_t magnitude = (std::llabs(product) * 2 + 72) / (std::int64_t{2} * 72);
    return static_cast<int>(product < 0 ? -magnitude : magnitude);
}

#pragma once

#include "framework/image/OBitmapData.h"
#include "framework/image/Rect.h"

#include <cstdint>

class DibSection;

// A rectangle of 24-bit pixels in a DibSection, bottom-up, B, G, R per pixel:
// image row r, column c lies at GetBits() + (height - 1 - r) * stride + c * 3.
// Sprite frames, screen back buffers, text layers and decoded pictures are all
// OBitmaps. Several images may share one pixel record (ShareFrom), and several
// records may lie side by side in one strip.
//
// Colours are 0xRRGGBB ints; reading a pixel's three bytes as a little-endian
// number gives that value directly.
class OBitmap {
public:
    // An image without pixels.
    OBitmap();
    // An image of the given size in the shared strip, or with memory of its
    // own when shared is null. A failure leaves an image without pixels.
    OBitmap(int width, int height, DibSection* shared);
    // An image sharing the source's pixels (see ShareFrom).
    explicit OBitmap(const OBitmap* source);
    virtual ~OBitmap();
    OBitmap(const OBitmap&) = delete;
    OBitmap& operator=(const OBitmap&) = delete;

    // Gives the image new pixels of the given size, filled with fillColor
    // (first set to fill unless fill is -1). False when no pixel memory could
    // be had: the image then keeps the size but must not be drawn.
    bool Create(int width, int height, int fill, DibSection* shared);
    // Sets the pixels of rect (null: the whole image) to fillColor.
    void Fill(const Rect* rect);
    // -1 takes the colour of the top-left pixel.
    void SetColorKey(int color);
    // Draws the source with its own transparency plane, alpha level and colour
    // key so that source pixel (sx, sy) lands on (x + sx, y + sy), clipped.
    void Blit(const OBitmap* source, int x, int y, const Rect* sourceRect);
    // Makes this image share other's pixels, offsets, alpha level and colour
    // key. False, nothing changed, when other is null or this image.
    bool ShareFrom(const OBitmap* other);
    void FreeAlphaPlane();
    // The first byte of the image's region; null when it has no pixel memory.
    std::uint8_t* GetBits();
    const std::uint8_t* GetBits() const;

    // Decode a JPEG picture into this image, resizing it (in `shared`, or
    // with memory of its own) when its size differs from the picture's.
    bool LoadJpegFile(const char* path, DibSection* shared);
    bool LoadJpegMemory(const void* data, int size, DibSection* shared);

    // Text in g_textStyle (TextStyle.h; defined in OBitmapText.cpp). DrawText
    // fills the character cells with the style's back colour; nothing is
    // drawn into an image without pixel memory. GetTextExtent is false, the
    // outputs untouched, when the text cannot be measured.
    void DrawText(const char* text, int x, int y);
    bool GetTextExtent(const char* text, int* width, int* height);

    int Width() const { return pixels->width; }
    int Height() const { return pixels->height; }
    bool HasPixels() const;
    // Bytes from one memory row to the next; 0 without pixel memory.
    int Stride() const;
    // The memory of image row `row` (0 = top); the row must exist.
    std::uint8_t* Row(int row);
    const std::uint8_t* Row(int row) const;
    // The 0xRRGGBB colour at (column, row); -1 outside the image or without
    // pixel memory.
    int PixelAt(int column, int row) const;

    int offsetX = 0;
    int offsetY = 0;
    int fillColor = 0xFFFFFF;
    // Weight, in 256ths, of the target under every pixel when this image is
    // drawn; adds to the transparency plane's values when there is one.
    int alphaLevel = 0;
    OBitmapData* pixels = nullptr;
    int action = 0;
    int param1 = 0;
    int param2 = 0;
    int colorKey = -1;

private:
    void Reset();
    // Drops this image's reference to its record; the last user frees the
    // plane, gives its region back and deletes the record.
    void ReleasePixels();
};

/*
 * Loads written archives again through the game's own OClip reader and turns them back into
 * ArtClip values, so that what the game sees can be compared with what was meant. The result keeps
 * the order of the input, one clip for each source, with pixels, masks and frame fields copied out
 * before the loaded clip is destroyed.
 */
#include "ArchiveReadBack.h"

#include "Fail.h"
#include "framework/image/OBitmap.h"
#include "framework/image/OBitmapData.h"
#include "framework/screen/OClip.h"

namespace datagen {
namespace {

ArtImage ToArtImage(const OBitmap& bitmap) {
    ArtImage image;
    image.width = bitmap.Width();
    image.height = bitmap.Height();
    image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x)
            image.pixels.push_back(static_cast<std::uint32_t>(bitmap.PixelAt(x, y)));
    }
    // A bitmap without an alpha plane leaves the mask empty. Otherwise the rows are copied in
    // reverse: at width 4 and height 3, bytes 8 to 11 come first, then 4 to 7, then 0 to 3.
    const std::uint8_t* plane = bitmap.pixels ? bitmap.pixels->alphaPlane.get() : nullptr;
    if (plane) {
        // The plane's rows run bottom-up.
        for (int y = image.height - 1; y >= 0; --y)
            image.mask.insert(image.mask.end(), plane + static_cast<std::size_t>(y) * image.width,
                              plane + static_cast<std::size_t>(y + 1) * image.width);
    }
    return image;
}

std::vector<ArtFrame> ReadFrames(const std::vector<std::unique_ptr<OBitmap>>& frames,
                                 ArtClip& into) {
    std::vector<ArtFrame> list;
    for (const auto& bitmap : frames) {
        ArtFrame frame;
        // The image itself goes into the clip, and the frame keeps only what AddImage returns for
        // it.
        frame.image = into.AddImage(ToArtImage(*bitmap));
        frame.offsetX = bitmap->offsetX;
        frame.offsetY = bitmap->offsetY;
        frame.colorKey = bitmap->colorKey;
        frame.action = bitmap->action;
        frame.param1 = bitmap->param1;
        frame.param2 = bitmap->param2;
        list.push_back(frame);
    }
    return list;
}

} // namespace

std::vector<ArtClip> ReadBackArchives(const std::vector<ArtClip>& written,
                                      const std::string& outputFolder) {
    std::vector<ArtClip> clips;
    for (const ArtClip& source : written) {
        OClip loaded;
        if (!loaded.Load((outputFolder + "/" + source.path).c_str()))
            Fail(source.path + ": the game's reader refuses the written archive");
        ArtClip clip;
        clip.path = source.path;
        // A clip without states holds its frames directly, and they become its single block, even
        // when there are none. With states, each one gives a block, in order.
        if (loaded.states.empty())
            clip.blocks.push_back(ReadFrames(loaded.frames, clip));
        for (const auto& state : loaded.states)
            clip.blocks.push_back(ReadFrames(state->frames, clip));
        clips.push_back(std::move(clip));
    }
    return clips;
}

} // namespace datagen

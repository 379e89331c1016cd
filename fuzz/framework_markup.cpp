// Rich-text markup and layout on arbitrary text: the first two bytes choose
// the mode and the view width, the rest is the text. Every laid-out line is
// then drawn from a few positions in both scroll modes. Pictures named by
// the text are looked for relative to the working folder and end up as the
// small red stand-in when they cannot be read.
#include "framework/richtext/AScrollText.h"
#include "platform/headless/HeadlessFonts.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > (1u << 16)) {
        return 0;
    }
    // A fresh test font per input: it keeps a record of what it drew.
    platform::installFonts(std::make_unique<platform::HeadlessFonts>());
    const int mode = data[0] % 6;
    const int width = 1 + data[1] * 2;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    AScrollText view(nullptr, 0, 0, width, 120, "", mode, false, 0x808080);
    view.plainText = (data[0] & 0x80) != 0;
    view.SetText(text, mode, false);
    view.SetText(text, mode, true);
    const int height = view.GetTextHeight();
    for (int position : {0, 1, height / 2, height + 5}) {
        view.Render(position, true);
    }
    const int lines = static_cast<int>(view.lines.size());
    for (int line : {0, lines / 2, lines - 1, lines}) {
        view.Render(line, false);
        view.CountFittingLines(line);
    }
    return 0;
}

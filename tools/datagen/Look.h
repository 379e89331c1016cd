#pragma once

#include "Canvas.h"

// The shared look of Lumavale: glowing green and gold on deep night greens,
// glass buttons, carved panels.

namespace datagen::look {

inline const Colour kGlow = Colour::Rgb(0x3CF07A); // lettering and lit edges
inline const Colour kGold = Colour::Rgb(0xFFCF4A); // highlights and titles
inline const Colour kMint = Colour::Rgb(0xDDFFE6); // button labels
inline const Colour kGlassTop = Colour::Rgb(0x1F6B47);
inline const Colour kGlassBottom = Colour::Rgb(0x0A2E1D);
inline const Colour kPanelTop = Colour::Rgb(0x0D2E20);
inline const Colour kPanelBottom = Colour::Rgb(0x061A11);
inline const Colour kEdgeDark = Colour::Rgb(0x02100A);

// The transparent colours of the game's text views; the areas under them
// are painted in these so glyph edges blend.
constexpr std::uint32_t kHelpTextBack = 0x001400;
constexpr std::uint32_t kTopTenBack = 0x001E00;
constexpr std::uint32_t kNameFieldBack = 0x002800;
constexpr std::uint32_t kVersionBack = 0x003A00;

// The intro's forced colour key: no intro pixel may have it.
constexpr std::uint32_t kIntroKey = 0x004129;

// A carved rectangular frame: dark groove, lit inner edge.
void CarvedFrame(const Canvas& canvas, double x, double y, double w, double h, double radius);
// A recessed well for text or counters.
void Well(const Canvas& canvas, double x, double y, double w, double h, const Colour& fill);
// The dialog panel background with its frame.
void PanelBackground(const Canvas& canvas);
// A title at the top of a panel.
void PanelTitle(const Canvas& canvas, const std::string& title, double centreY = 24);
// A painted label in the panels' lettering.
void Label(const Canvas& canvas, const std::string& text, double x, double centreY, double size,
           Align align = Align::Left);

} // namespace datagen::look

/*
 * Gives the caller sole ownership of a new FreeType-backed Fonts.
 */
#pragma once

#include "platform/Fonts.h"

#include <memory>

namespace platform {

std::unique_ptr<Fonts> makeFreeTypeFonts();

} // namespace platform

#pragma once

#include "platform/Pixels.h"

// A rectangle of image or screen pixels, the one the platform uses: left and
// top inclusive, right and bottom exclusive.
using Rect = platform::Rect;

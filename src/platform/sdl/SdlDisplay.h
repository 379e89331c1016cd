/*
 * Declares the factory that gives the caller sole ownership of an SDL-backed Display.
 */
#pragma once

#include "platform/Display.h"

#include <memory>

namespace platform {

std::unique_ptr<Display> makeSdlDisplay();

} // namespace platform

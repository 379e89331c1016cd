/*
 * Declares the factory that gives the caller sole ownership of the SDL shell.
 */
#pragma once

#include "platform/Shell.h"

#include <memory>

namespace platform {

std::unique_ptr<Shell> makeSdlShell();

} // namespace platform

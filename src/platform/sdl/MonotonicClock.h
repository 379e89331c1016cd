/*
 * Hands the caller sole ownership of a clock behind the interface.
 */
#pragma once

#include "platform/Clock.h"

#include <memory>

namespace platform {

std::unique_ptr<Clock> makeMonotonicClock();

} // namespace platform

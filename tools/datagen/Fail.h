#pragma once

#include <string>

namespace datagen {

// Stops the tool with a message: the build must not go on with a data set
// that is wrong.
[[noreturn]] void Fail(const std::string& message);

} // namespace datagen

/*
 * Prints the message to standard error and exits with status 1.
 */
#include "Fail.h"

#include <cstdlib>
#include <iostream>

namespace datagen {

void Fail(const std::string& message) {
    std::cerr << "lumavale-data: " << message << '\n';
    std::exit(1);
}

} // namespace datagen

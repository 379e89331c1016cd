/*
 * Maps the four keys whose virtual-key number equals the control character they type.
 */
#include "platform/Keys.h"

namespace platform {

int controlCharacter(int virtualKey) {
    switch (virtualKey) {
    case vk::Back:
    case vk::Tab:
    case vk::Return:
    case vk::Escape:
        return virtualKey;
    default:
        return -1;
    }
}

} // namespace platform

#pragma once

// Where a thing of the given size starts when it is centred in the room:
// whole pixels, the half rounded toward zero, as the layouts place sprites.
inline int CentredStart(int room, int size) {
    return (room - size) / 2;
}

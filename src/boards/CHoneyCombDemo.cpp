/*
 * Plays the pair that the board's last move search stored.
 */
#include "boards/CHoneyCombDemo.h"

void CHoneyCombDemo::PlayFoundMove() {
    TryMove(hexHintCell, hexHintNeighbour);
}

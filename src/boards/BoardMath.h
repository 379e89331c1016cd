#pragma once

#include <algorithm>
#include <cmath>

// Shared by the turn animations of every board.

constexpr double kPi = 3.14159265358979323846;

// The start angle of a piece on its circle. Rounding can put the cosine a
// hair outside [-1, 1], where arccos has no value; clamping keeps the angle
// the piece is nearest to.
inline double ClampedArccos(double value) {
    return std::acos(std::clamp(value, -1.0, 1.0));
}

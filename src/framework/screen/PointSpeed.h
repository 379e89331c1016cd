#pragma once

// One waypoint of a sprite's motion path: where to go, how fast (pixels per
// movement step), and two tags that the path's owner reads back in the
// waypoint hooks.
struct PointSpeed {
    double x = 0.0;
    double y = 0.0;
    int tag1 = 0;
    int tag2 = 0;
    double speed = 0.0;
};

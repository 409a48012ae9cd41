// The toolkit's own: how what is drawn in logical pixels falls on device
// pixels at a fractional ratio, so that every edge stands on a whole device
// pixel and every line of one logical pixel comes out one width.
#pragma once

#include <algorithm>
#include <cmath>

namespace toolkit {

// The edge between device pixels nearest a position in device pixels.
inline int deviceEdge(double position)
{
    return static_cast<int>(std::floor(position + 0.5));
}

// A line of one logical pixel: as many device pixels as a logical pixel is wide, at least one.
inline int lineWidth(double ratio)
{
    return std::max(1, deviceEdge(ratio));
}

// The least length from `length` on that is a whole number of device pixels
// at the ratio, or `length` where none is within reach: a compositor shows a
// picture of a fractional size only scaled.
inline int wholeDeviceLength(int length, double ratio)
{
    // Desktops set scales in steps of 1/120, which make any length whole within 120.
    for (int candidate = length; candidate < length + 120; ++candidate) {
        const double device = candidate * ratio;
        if (std::abs(device - std::round(device)) < 1e-6) {
            return candidate;
        }
    }
    return length;
}

}  // namespace toolkit

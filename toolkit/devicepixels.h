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

}  // namespace toolkit

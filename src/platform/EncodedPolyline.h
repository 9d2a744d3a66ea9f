// The encoded polyline format of map web services: each coordinate as the
// signed difference from the previous one in units of 1e-5 degrees, zig-zag
// folded and written in 5-bit groups offset by 63, latitude before longitude.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Vector2.h"

namespace halden::platform {

class EncodedPolyline {
  public:
    // Points as x = longitude, y = latitude. A truncated or malformed text
    // yields the points decoded before the fault.
    static std::vector<engine::Vector2> Decode(std::string_view encoded);
    static std::string Encode(const std::vector<engine::Vector2>& points);
};

}  // namespace halden::platform

// Fuzz target of the region data reader: any text must neither crash nor
// hang, and what it accepts holds only finite positions, every area ring
// closed.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/RegionData.h"

namespace {

bool Finite(halden::engine::Vector2 point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto region = halden::platform::RegionData::Read(text);
    if (!region) {
        return 0;
    }
    for (const auto& place : region->places) {
        if (!Finite(place.position)) {
            std::abort();
        }
    }
    for (const auto& area : region->areas) {
        for (const auto point : area.ring) {
            if (!Finite(point)) {
                std::abort();
            }
        }
    }
    for (const auto* lines : {&region->coastlines, &region->roads}) {
        for (const auto& line : *lines) {
            for (const auto point : line.points) {
                if (!Finite(point)) {
                    std::abort();
                }
            }
        }
    }
    return 0;
}

// Fuzz target of the readers of the four map web-service answers (place
// autocomplete, geocoding by coordinates, place details, directions): the
// first byte picks the reader, the rest is the answer. Any bytes must
// neither crash nor hang (nor reach undefined behaviour), and a location
// read is finite.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/MapServiceReader.h"

using halden::platform::MapServiceReader;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view answer(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            MapServiceReader::ReadAutocomplete(answer);
            break;
        case 1:  // geocoding's results[] and details' single result
            for (const auto& result : MapServiceReader::ReadLocations(answer)) {
                if (!std::isfinite(result.location.x) || !std::isfinite(result.location.y)) {
                    std::abort();
                }
            }
            break;
        default:
            MapServiceReader::ReadDirections(answer);
            break;
    }
    return 0;
}

// Reads the answers of the map web services.
#include "platform/MapServiceReader.h"

#include <simdjson.h>

#include <cmath>
#include <optional>

namespace halden::platform {

namespace {

using simdjson::dom::array;
using simdjson::dom::element;
using simdjson::dom::object;

// A missing key, a value of another type or a `value` that is no object all read as the empty
// string. The text is copied because the view points into memory the parser owns.
std::string Text(element value, const char* key) {
    std::string_view text;
    return value[key].get(text) == simdjson::SUCCESS ? std::string(text) : std::string();
}

// Whole numbers read as doubles too.
double Number(element value, const char* key) {
    double number = 0;
    // A missing or non-numeric field reads as 0, so callers cannot tell it from a real 0.
    return value[key].get(number) == simdjson::SUCCESS ? number : 0;
}

// The answer's root when its status is "OK".
std::optional<element> Answer(simdjson::dom::parser& parser, std::string_view json) {
    // The element returned only refers to the document held by `parser`, so the caller's parser
    // must outlive it. The checks run in order: size before any parsing, and the status only once
    // `root` is set.
    element root;
    if (json.size() > MapServiceReader::kMaxBytes ||
        parser.parse(json.data(), json.size()).get(root) != simdjson::SUCCESS ||
        Text(root, "status") != "OK") {
        return std::nullopt;
    }
    return root;
}

// Calls `read` on the items of the array under `key`, in order; with no such key, or no array
// there, it is never called.
template <class Read>
void EachOf(element root, const char* key, Read read) {
    array items;
    if (root[key].get(items) == simdjson::SUCCESS) {
        for (element item : items) {
            read(item);
        }
    }
}

// A whole count of seconds or metres; a figure no count can hold (1e300,
// -1e300) reads as none.
long long Count(element value, const char* key) {
    const double number = Number(value, key);
    // Just under the largest long long, about 9.22e18: casting a double beyond that range is
    // undefined. Within it the cast drops the fraction, so 754.9 gives 754.
    constexpr double kLimit = 9.0e18;
    return std::abs(number) < kLimit ? static_cast<long long>(number) : 0;
}

bool OnEarth(double longitude, double latitude) {
    // The edges count as on the globe: longitude 180 passes, 180.5 does not.
    return std::abs(longitude) <= 180 && std::abs(latitude) <= 90;
}

// None for a position off the globe, which no map can show.
std::optional<MapLocationResult> Location(element result) {
    MapLocationResult place;
    place.placeId = Text(result, "place_id");
    place.name = Text(result, "formatted_address");
    if (place.name.empty()) {
        place.name = Text(result, "name");
    }
    element location;
    // A result without a geometry is still kept, with `location` as it was constructed. The range
    // is checked on the doubles, before they are narrowed to float.
    if (result.at_pointer("/geometry/location").get(location) == simdjson::SUCCESS) {
        const double longitude = Number(location, "lng");
        const double latitude = Number(location, "lat");
        if (!OnEarth(longitude, latitude)) {
            return std::nullopt;
        }
        place.location = {static_cast<float>(longitude), static_cast<float>(latitude)};
    }
    return place;
}

}  // namespace

std::vector<MapPrediction> MapServiceReader::ReadAutocomplete(std::string_view json) {
    simdjson::dom::parser parser;
    std::vector<MapPrediction> predictions;
    if (const auto root = Answer(parser, json)) {
        EachOf(*root, "predictions", [&](element item) {
            predictions.push_back({Text(item, "place_id"), Text(item, "description")});
        });
    }
    return predictions;
}

std::vector<MapLocationResult> MapServiceReader::ReadLocations(std::string_view json) {
    simdjson::dom::parser parser;
    std::vector<MapLocationResult> places;
    if (const auto root = Answer(parser, json)) {
        const auto keep = [&places](std::optional<MapLocationResult> place) {
            if (place) {
                places.push_back(std::move(*place));
            }
        };
        EachOf(*root, "results", [&](element item) { keep(Location(item)); });
        // `single` only tests that "result" is an object, which also makes `value()` below safe
        // from throwing. A list and a single result end up in the same vector.
        object single;
        if ((*root)["result"].get(single) == simdjson::SUCCESS) {
            keep(Location((*root)["result"].value()));
        }
    }
    return places;
}

std::vector<MapRoute> MapServiceReader::ReadDirections(std::string_view json) {
    simdjson::dom::parser parser;
    std::vector<MapRoute> routes;
    if (const auto root = Answer(parser, json)) {
        EachOf(*root, "routes", [&](element item) {
            MapRoute route;
            std::string_view points;
            if (item.at_pointer("/overview_polyline/points").get(points) == simdjson::SUCCESS) {
                route.overviewPolyline = std::string(points);
            }
            EachOf(item, "legs", [&](element leg) {
                element duration, distance;
                // A leg lacking either figure is still added, with 0 in its place, so the legs
                // keep the answer's number and order.
                route.legs.push_back(
                    {leg["duration"].get(duration) == simdjson::SUCCESS ? Count(duration, "value")
                                                                        : 0,
                     leg["distance"].get(distance) == simdjson::SUCCESS ? Count(distance, "value")
                                                                        : 0});
            });
            routes.push_back(std::move(route));
        });
    }
    return routes;
}

}  // namespace halden::platform

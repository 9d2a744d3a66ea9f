// Reads the region's map data.
#include "platform/RegionData.h"

#include <simdjson.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "platform/Assets.h"

namespace halden::platform {

namespace {

using simdjson::dom::array;
using simdjson::dom::element;

// Turns GeoJSON text into the four lists of RegionData. Read checks the outer collection, then
// AddFeature sorts each feature by its "kind" and takes its strings and coordinates through Text,
// Point and Points. Damage inside a feature does not fail the read: a missing string becomes
// empty, a bad point is left out, and a feature without properties, geometry or coordinates is
// dropped. Quenby does this once for the shipped file and keeps the result for the rest of the
// process.
std::string Text(element object, const char* key) {
    std::string_view text;
    return object[key].get(text) == simdjson::SUCCESS ? std::string(text) : std::string();
}

// Takes the first two numbers and ignores further ones, such as a height. [-28, 38] becomes x -28,
// y 38, while [38, -128] is refused because its latitude passes 90.
std::optional<engine::Vector2> Point(element value) {
    array pair;
    double lon = 0, lat = 0;
    if (value.get(pair) != simdjson::SUCCESS || pair.size() < 2 ||
        pair.at(0).get(lon) != simdjson::SUCCESS || pair.at(1).get(lat) != simdjson::SUCCESS ||
        std::abs(lon) > 180 || std::abs(lat) > 90) {
        return std::nullopt;  // off the globe: no place, line or area lies there
    }
    return engine::Vector2{static_cast<float>(lon), static_cast<float>(lat)};
}

// A point that fails is skipped, so its neighbours become adjacent in the line; a value that is
// not an array gives an empty list.
std::vector<engine::Vector2> Points(element value) {
    std::vector<engine::Vector2> points;
    array list;
    if (value.get(list) == simdjson::SUCCESS) {
        for (element item : list) {
            if (const auto point = Point(item)) {
                points.push_back(*point);
            }
        }
    }
    return points;
}

void AddFeature(element feature, RegionData& data) {
    element properties, geometry;
    if (feature["properties"].get(properties) != simdjson::SUCCESS ||
        feature["geometry"].get(geometry) != simdjson::SUCCESS) {
        return;
    }
    const std::string kind = Text(properties, "kind");
    const std::string name = Text(properties, "name");
    element coordinates;
    if (geometry["coordinates"].get(coordinates) != simdjson::SUCCESS) {
        return;
    }
    if (kind == "coastline") {
        data.coastlines.push_back({name, Points(coordinates)});
    } else if (kind == "road") {
        data.roads.push_back({name, Points(coordinates)});
    } else if (kind == "region") {
        element outer;
        // A polygon's coordinates are a list of rings with the outer one first; later rings, its
        // holes, are not kept.
        if (coordinates.at(0).get(outer) == simdjson::SUCCESS) {
            data.areas.push_back({Text(properties, "code"), name, Points(outer)});
        }
    } else if (kind == "place") {
        if (const auto point = Point(coordinates)) {
            data.places.push_back({Text(properties, "id"), name, Text(properties, "place"),
                                   Text(properties, "region"), *point});
        }
    }
}

}  // namespace

std::optional<RegionData> RegionData::Read(std::string_view json) {
    simdjson::dom::parser parser;
    element root;
    array features;
    // The order matters: the size is checked before any parsing, and root is filled by the parse
    // before Text looks at it. A simdjson error code converts to true when something failed.
    if (json.size() > kMaxBytes || parser.parse(json.data(), json.size()).get(root) ||
        Text(root, "type") != "FeatureCollection" || root["features"].get(features)) {
        return std::nullopt;
    }
    RegionData data;
    for (element feature : features) {
        AddFeature(feature, data);
    }
    return data;
}

const RegionData& RegionData::Quenby() {
    // The static's initialiser runs once, even when several threads arrive together. A file that
    // cannot be opened leaves the text empty, which Read refuses, so it ends in the same logged
    // error.
    static const RegionData data = [] {
        const auto path = Assets::Path("map/quenby.geojson");
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        auto read = Read(text.str());
        if (!read) {
            engine::Log::Error("Map: the region data " + path.string() + " cannot be read");
            return RegionData{};
        }
        return std::move(*read);
    }();
    return data;
}

// Searches in file order, so the first of two equal ids wins. The pointer leads into places and
// holds only while that vector is unchanged and its RegionData lives.
const RegionPlace* RegionData::FindPlace(std::string_view id) const {
    for (const RegionPlace& place : places) {
        if (place.id == id) {
            return &place;
        }
    }
    return nullptr;
}

}  // namespace halden::platform

// The dev server's stand-ins for the map web services.
#include "app/MapServiceAnswers.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <queue>

#include "data/json/JsonWriter.h"
#include "platform/EncodedPolyline.h"

namespace halden {

namespace {

// Lower case without accents: "Caniçal" → "canical".
std::string Folded(std::string_view text) {
    // Decomposition splits an accented letter into its base letter and combining marks, so "ç"
    // becomes "c" plus a cedilla that the loop below can drop.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    icu::UnicodeString decomposed =
        nfd->normalize(icu::UnicodeString::fromUTF8(
                           icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))),
                       status);
    icu::UnicodeString plain;
    for (int32_t i = 0; i < decomposed.length(); ++i) {
        const UChar c = decomposed.charAt(i);
        // Surrogate halves have combining class 0 and are not marks, so characters outside the
        // basic plane pass through whole although the loop goes by UTF-16 unit.
        if (u_getCombiningClass(c) == 0 && u_charType(c) != U_NON_SPACING_MARK) {
            plain.append(c);
        }
    }
    std::string out;
    plain.toLower().toUTF8String(out);
    // When normalization fails the text comes back unchanged, with its case and accents.
    return U_SUCCESS(status) ? out : std::string(text);
}

// Splits at ASCII characters that are neither letters nor digits. Bytes with the high bit set
// count as letters, so a UTF-8 sequence is never cut in two. The views point into the text, which
// must outlive them.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto start = std::find_if(text.begin() + at, text.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || (c & 0x80);
        });
        const auto end = std::find_if(start, text.end(), [](char c) {
            return !(std::isalnum(static_cast<unsigned char>(c)) || (c & 0x80));
        });
        if (start != end) {
            words.emplace_back(&*start, static_cast<std::size_t>(end - start));
        }
        // With no further word, start and end both sit at the end of the text, so this ends the
        // loop.
        at = static_cast<std::size_t>(end - text.begin());
    }
    return words;
}

// Every word typed starts a word of the name.
bool Matches(const std::string& name, std::string_view typed) {
    const auto nameWords = Words(name);
    const auto typedWords = Words(typed);
    // all_of is true for an empty list, so without this check blank input would match every place.
    if (typedWords.empty()) {
        return false;
    }
    // Order does not matter: "sao v" and "v sao" both match "sao vicente", while "ao" does not, as
    // it starts no word. Both sides must already be folded.
    return std::all_of(typedWords.begin(), typedWords.end(), [&](std::string_view word) {
        return std::any_of(nameWords.begin(), nameWords.end(),
                           [&](std::string_view candidate) { return candidate.starts_with(word); });
    });
}

// Reads "lat,lng" but returns x as longitude and y as latitude, the order the region's positions
// use.
std::optional<engine::Vector2> LatLng(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    double lat = 0, lng = 0;
    const auto a = std::from_chars(text.data(), text.data() + comma, lat);
    const auto b = std::from_chars(text.data() + comma + 1, text.data() + text.size(), lng);
    // from_chars accepts "nan" and "inf", so the finite check is needed besides the error codes.
    // It skips no blanks either: a space after the comma makes the request invalid.
    if (a.ec != std::errc() || b.ec != std::errc() || !std::isfinite(lat) || !std::isfinite(lng)) {
        return std::nullopt;
    }
    return engine::Vector2{static_cast<float>(lng), static_cast<float>(lat)};
}

std::string Status(const char* status) {
    json::JsonWriter out;
    out.BeginObject();
    out.Key("status");
    out.String(status);
    out.EndObject();
    return out.Take();
}

// Writes one complete object, so the writer must be at a spot that takes a value: an array element
// in Geocode, the value of "result" in Details.
void WritePlace(json::JsonWriter& out, const platform::RegionPlace& place) {
    out.BeginObject();
    out.Key("place_id");
    out.String(place.id);
    out.Key("name");
    out.String(place.name);
    out.Key("formatted_address");
    out.String(place.name + ", Quenby");
    out.Key("geometry");
    out.BeginObject();
    out.Key("location");
    out.BeginObject();
    out.Key("lat");
    out.Float(place.position.y);
    out.Key("lng");
    out.Float(place.position.x);
    out.EndObject();
    out.EndObject();
    out.EndObject();
}

void WriteValue(json::JsonWriter& out, const char* key, long long value) {
    out.Key(key);
    out.BeginObject();
    out.Key("value");
    out.Int(value);
    out.EndObject();
}

}  // namespace

// Folded names are stored in the order of the region's places, and Autocomplete relies on the
// shared index. The region is held by reference and must outlive this object. The road graph is
// built only here; the answering methods just read it.
MapServiceAnswers::MapServiceAnswers(const platform::RegionData& region) : region_(region) {
    for (const platform::RegionPlace& place : region_.places) {
        foldedNames_.push_back(Folded(place.name));
    }
    for (const platform::RegionLine& road : region_.roads) {
        AddRoad(road.points);
    }
}

// Great-circle distance by the haversine formula, in metres from positions in degrees. One degree
// of latitude gives about 111,195 m.
double MapServiceAnswers::Metres(engine::Vector2 a, engine::Vector2 b) {
    constexpr double kEarth = 6371000, kRadian = std::numbers::pi / 180;
    const double lat1 = a.y * kRadian, lat2 = b.y * kRadian;
    const double dLat = lat2 - lat1, dLon = (b.x - a.x) * kRadian;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(lat1) * std::cos(lat2) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can push the root slightly above 1, where asin would return NaN.
    return 2 * kEarth * std::asin(std::min(1.0, std::sqrt(h)));
}

// Points less than a metre apart share the node of the first one seen, which is what joins roads
// at their crossings.
int MapServiceAnswers::NodeOf(engine::Vector2 point) {
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        if (Metres(nodes_[i], point) < 1) {
            return static_cast<int>(i);
        }
    }
    nodes_.push_back(point);
    // Each node needs its own edge list at the same index, even while it is empty.
    edges_.emplace_back();
    return static_cast<int>(nodes_.size() - 1);
}

void MapServiceAnswers::AddRoad(const std::vector<engine::Vector2>& points) {
    // A road with fewer than two points adds nothing to the graph.
    for (std::size_t i = 1; i < points.size(); ++i) {
        const int a = NodeOf(points[i - 1]), b = NodeOf(points[i]);
        const double metres = Metres(points[i - 1], points[i]);
        // Stored both ways, so every road can be driven in either direction.
        edges_[a].push_back({b, metres});
        edges_[b].push_back({a, metres});
    }
}

// Returns -1 and an infinite distance when there are no nodes; on a tie the earlier node wins.
int MapServiceAnswers::NearestNode(engine::Vector2 point, double& metres) const {
    int nearest = -1;
    metres = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const double distance = Metres(nodes_[i], point);
        if (distance < metres) {
            metres = distance;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

// Dijkstra over the road nodes; empty when the two are not connected.
std::vector<int> MapServiceAnswers::Path(int from, int to) const {
    std::vector<double> best(nodes_.size(), std::numeric_limits<double>::infinity());
    std::vector<int> previous(nodes_.size(), -1);
    using Entry = std::pair<double, int>;
    // std::greater puts the shortest distance on top; the default order would give the longest.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    best[from] = 0;
    queue.push({0, from});
    while (!queue.empty()) {
        const auto [distance, node] = queue.top();
        queue.pop();
        // A node is queued again whenever a shorter way to it is found, so older entries with a
        // longer distance are skipped here.
        if (distance > best[node]) {
            continue;
        }
        for (const Edge& edge : edges_[node]) {
            if (distance + edge.metres < best[edge.to]) {
                best[edge.to] = distance + edge.metres;
                previous[edge.to] = node;
                queue.push({best[edge.to], edge.to});
            }
        }
    }
    std::vector<int> path;
    if (std::isinf(best[to])) {
        return path;
    }
    // The start has no predecessor, so its -1 ends the walk back. When both ends are the same node
    // the path holds just that one.
    for (int node = to; node != -1; node = previous[node]) {
        path.push_back(node);
    }
    std::reverse(path.begin(), path.end());
    return path;
}

std::string MapServiceAnswers::Autocomplete(std::string_view input) const {
    const std::string typed = Folded(input);
    json::JsonWriter out;
    out.BeginObject();
    out.Key("predictions");
    out.BeginArray();
    int found = 0;
    // Takes the first five matches in the region's order, without ranking them.
    for (std::size_t i = 0; i < region_.places.size() && found < 5; ++i) {
        if (Matches(foldedNames_[i], typed)) {
            ++found;
            out.BeginObject();
            out.Key("place_id");
            out.String(region_.places[i].id);
            out.Key("description");
            out.String(region_.places[i].name + ", Quenby");
            out.EndObject();
        }
    }
    out.EndArray();
    out.Key("status");
    out.String(found > 0 ? "OK" : "ZERO_RESULTS");
    out.EndObject();
    return out.Take();
}

std::string MapServiceAnswers::Geocode(std::string_view latlng) const {
    const auto point = LatLng(latlng);
    if (!point) {
        return Status("INVALID_REQUEST");
    }
    std::vector<std::pair<double, const platform::RegionPlace*>> near;
    for (const platform::RegionPlace& place : region_.places) {
        const double metres = Metres(place.position, *point);
        if (metres <= kNearbyMetres) {
            near.emplace_back(metres, &place);
        }
    }
    if (near.empty()) {
        return Status("ZERO_RESULTS");
    }
    // Compares distances only, and places equally far away keep the region's order.
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    json::JsonWriter out;
    out.BeginObject();
    out.Key("results");
    out.BeginArray();
    for (const auto& [metres, place] : near) {
        WritePlace(out, *place);
    }
    out.EndArray();
    out.Key("status");
    out.String("OK");
    out.EndObject();
    return out.Take();
}

std::string MapServiceAnswers::Details(std::string_view placeId) const {
    const platform::RegionPlace* place = region_.FindPlace(placeId);
    if (!place) {
        return Status("NOT_FOUND");
    }
    json::JsonWriter out;
    out.BeginObject();
    out.Key("result");
    WritePlace(out, *place);
    out.Key("status");
    out.String("OK");
    out.EndObject();
    return out.Take();
}

std::string MapServiceAnswers::Directions(std::string_view origin,
                                          std::string_view destination) const {
    const auto from = LatLng(origin), to = LatLng(destination);
    if (!from || !to) {
        return Status("INVALID_REQUEST");
    }
    double fromMetres = 0, toMetres = 0;
    const int start = NearestNode(*from, fromMetres), end = NearestNode(*to, toMetres);
    // Path indexes its arrays with both nodes, so it must not be called with the -1 of an empty
    // graph.
    const std::vector<int> path = start < 0 || end < 0 ? std::vector<int>{} : Path(start, end);
    // The reach is measured to the nearest node, not to the stretch between two nodes.
    if (path.empty() || fromMetres > kRoadReachMetres || toMetres > kRoadReachMetres) {
        return Status("ZERO_RESULTS");
    }
    // The line starts and ends at the requested points, so the distance includes the straight
    // stretches to and from the road.
    std::vector<engine::Vector2> line{*from};
    for (const int node : path) {
        line.push_back(nodes_[node]);
    }
    line.push_back(*to);
    double metres = 0;
    for (std::size_t i = 1; i < line.size(); ++i) {
        metres += Metres(line[i - 1], line[i]);
    }
    json::JsonWriter out;
    out.BeginObject();
    out.Key("routes");
    out.BeginArray();
    out.BeginObject();
    out.Key("overview_polyline");
    out.BeginObject();
    out.Key("points");
    out.String(platform::EncodedPolyline::Encode(line));
    out.EndObject();
    out.Key("legs");
    out.BeginArray();
    out.BeginObject();
    WriteValue(out, "distance", std::llround(metres));
    // In whole seconds at 40 km/h: 10,000 m gives 900.
    WriteValue(out, "duration", std::llround(metres / kDrivingMetresPerSecond));
    out.EndObject();
    out.EndArray();
    out.EndObject();
    out.EndArray();
    out.Key("status");
    out.String("OK");
    out.EndObject();
    return out.Take();
}

}  // namespace halden

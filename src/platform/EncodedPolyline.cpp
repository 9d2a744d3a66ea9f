// The encoded polyline format.
#include "platform/EncodedPolyline.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace halden::platform {

namespace {

constexpr double kUnit = 1e5;
// A difference of more than 32 bits cannot be a coordinate.
constexpr int kMaxShift = 30;

// Reads one number and leaves `at` behind it. Each character less 63 holds five bits, lowest group
// first, and 0x20 marks that more follow. The shift check allows seven characters at most; text
// that ends within a number yields nullopt.
std::optional<long long> NextValue(std::string_view text, std::size_t& at) {
    std::uint64_t folded = 0;
    int shift = 0;
    while (at < text.size()) {
        const int chunk = static_cast<unsigned char>(text[at++]) - 63;
        if (chunk < 0 || chunk > 63 || shift > kMaxShift) {
            return std::nullopt;
        }
        folded |= static_cast<std::uint64_t>(chunk & 0x1f) << shift;
        shift += 5;
        if (chunk < 0x20) {
            const auto value = static_cast<long long>(folded >> 1);
            // The lowest bit carries the sign: 5 is 2 with the bit set, and ~2 gives -3.
            return (folded & 1) ? ~value : value;
        }
    }
    return std::nullopt;
}

void AppendValue(long long value, std::string& out) {
    // The shift is done unsigned, and negatives are inverted so that small differences stay short.
    // 100 folds to 200, written as 8 with the 0x20 mark and then 6, which gives "gE".
    std::uint64_t folded = value < 0 ? ~(static_cast<std::uint64_t>(value) << 1)
                                     : static_cast<std::uint64_t>(value) << 1;
    while (folded >= 0x20) {
        out.push_back(static_cast<char>((0x20 | (folded & 0x1f)) + 63));
        folded >>= 5;
    }
    out.push_back(static_cast<char>(folded + 63));
}

}  // namespace

std::vector<engine::Vector2> EncodedPolyline::Decode(std::string_view encoded) {
    std::vector<engine::Vector2> points;
    long long latitude = 0, longitude = 0;
    std::size_t at = 0;
    while (at < encoded.size()) {
        const auto dLat = NextValue(encoded, at);
        // A latitude without its longitude adds no point.
        const auto dLon = dLat ? NextValue(encoded, at) : std::nullopt;
        if (!dLon) {
            break;
        }
        // The sums stay whole numbers, so no rounding error builds up along the line.
        latitude += *dLat;
        longitude += *dLon;
        points.emplace_back(static_cast<float>(longitude / kUnit),
                            static_cast<float>(latitude / kUnit));
    }
    return points;
}

std::string EncodedPolyline::Encode(const std::vector<engine::Vector2>& points) {
    std::string out;
    long long latitude = 0, longitude = 0;
    for (const engine::Vector2& point : points) {
        const auto lat = std::llround(static_cast<double>(point.y) * kUnit);
        const auto lon = std::llround(static_cast<double>(point.x) * kUnit);
        // The difference is taken between rounded positions; rounding each difference instead
        // would let the error grow from point to point.
        AppendValue(lat - latitude, out);
        AppendValue(lon - longitude, out);
        latitude = lat;
        longitude = lon;
    }
    return out;
}

}  // namespace halden::platform

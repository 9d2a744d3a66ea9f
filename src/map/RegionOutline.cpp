// Flattening the map artwork's paths and the point-in-area test.
#include "map/RegionOutline.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace halden {

using engine::Vector2;

namespace {

// Lines per cubic curve: the artwork's curves span about 20 units, so a line
// stays well under a unit from the curve.
constexpr int kCurveSteps = 12;

// A forward-only cursor over the path text. It holds a view, so the text must outlive the reader.
class PathReader {
  public:
    explicit PathReader(std::string_view data) : data_(data) {}

    // The next command letter, or 0 at the end.
    char Command() {
        SkipSeparators();
        if (at_ >= data_.size()) {
            return 0;
        }
        const char command = data_[at_];
        // A stray digit or sign throws here, so the 0 returned above can only mean the end of the
        // data.
        if (!std::isalpha(static_cast<unsigned char>(command))) {
            throw std::invalid_argument("map path: a command was expected at " +
                                        std::to_string(at_));
        }
        ++at_;
        return command;
    }
    // True for anything that is not a letter; Number makes the real check and throws on other
    // characters. This lets one command letter serve several points.
    bool NumberFollows() {
        SkipSeparators();
        return at_ < data_.size() && !std::isalpha(static_cast<unsigned char>(data_[at_]));
    }
    // Braces fix the order of evaluation, so x is read before y.
    Vector2 Point() { return {Number(), Number()}; }

  private:
    float Number() {
        SkipSeparators();
        float value = 0;
        const char* begin = data_.data() + at_;
        // Parsing stops at the first character that cannot belong to the number, so "10-5" reads
        // as 10 and then -5 without a separator. A leading plus sign or a value out of float range
        // throws.
        const auto [end, error] = std::from_chars(begin, data_.data() + data_.size(), value);
        if (error != std::errc()) {
            throw std::invalid_argument("map path: a number was expected at " +
                                        std::to_string(at_));
        }
        at_ += static_cast<size_t>(end - begin);
        return value;
    }
    void SkipSeparators() {
        while (at_ < data_.size() &&
               (std::isspace(static_cast<unsigned char>(data_[at_])) || data_[at_] == ',')) {
            ++at_;
        }
    }

    std::string_view data_;
    size_t at_ = 0;
};

// Cubic Bézier in its weighted form. At t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8; at t = 1
// only p3 remains.
Vector2 CubicAt(Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3, float t) {
    const float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

float DistanceToSegment(Vector2 point, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    // This is the squared length, which turns the dot product into a fraction along the segment.
    // From (0, 0) to (10, 0), the point (13, 4) gives 130 / 100 = 1.3, clamped to 1, so the
    // distance is 5, measured to the end. A segment of length zero uses a.
    const float length = ab.x * ab.x + ab.y * ab.y;
    const Vector2 ap = point - a;
    const float t = length > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / length, 0.0f, 1.0f) : 0;
    return (point - (a + ab * t)).Length();
}

}  // namespace

// Accepts absolute M, L and C plus either form of Z; other commands throw. Each M begins a new
// polygon.
std::vector<RegionOutline::Polygon> RegionOutline::FromPathData(std::string_view data) {
    std::vector<Polygon> polygons;
    Polygon current;
    PathReader reader(data);
    auto close = [&] {
        // Fewer than three points enclose no area and are dropped. The clear below also gives the
        // moved-from vector a known empty state.
        if (current.size() >= 3) {
            polygons.push_back(std::move(current));
        }
        current.clear();
    };
    while (const char command = reader.Command()) {
        switch (command) {
            case 'M':
                close();
                current.push_back(reader.Point());
                // Further pairs after an M are line points of the same polygon.
                while (reader.NumberFollows()) {
                    current.push_back(reader.Point());
                }
                break;
            case 'L':
                while (reader.NumberFollows()) {
                    current.push_back(reader.Point());
                }
                break;
            case 'C':
                while (reader.NumberFollows()) {
                    if (current.empty()) {
                        throw std::invalid_argument("map path: a curve before any point");
                    }
                    // Copied rather than referenced, because the push_back calls below may
                    // reallocate current.
                    const Vector2 p0 = current.back();
                    const Vector2 p1 = reader.Point();
                    const Vector2 p2 = reader.Point();
                    const Vector2 p3 = reader.Point();
                    // Starts at 1 because p0 is already in the polygon. The last step has t = 1
                    // and lands on p3, where a following curve begins.
                    for (int step = 1; step <= kCurveSteps; ++step) {
                        current.push_back(
                            CubicAt(p0, p1, p2, p3, static_cast<float>(step) / kCurveSteps));
                    }
                }
                break;
            case 'Z':
            case 'z':
                close();
                break;
            default:
                throw std::invalid_argument(std::string("map path: unsupported command ") +
                                            command);
        }
    }
    // Keeps a last polygon that was not ended by Z.
    close();
    return polygons;
}

std::string_view RegionOutline::PathDataOf(std::string_view svg) {
    const size_t path = svg.find("<path");
    // The leading space keeps an id attribute from matching. Only the first match is used, and the
    // result is a view into svg.
    const size_t attribute = svg.find(" d=\"", path);
    if (path == std::string_view::npos || attribute == std::string_view::npos) {
        throw std::invalid_argument("map artwork: no path data");
    }
    const size_t begin = attribute + 4;
    const size_t end = svg.find('"', begin);
    if (end == std::string_view::npos) {
        throw std::invalid_argument("map artwork: unterminated path data");
    }
    return svg.substr(begin, end - begin);
}

// Holes win over shapes, and the margin widens shapes only: a point within a hole is outside
// however near it is to an edge.
bool RegionOutline::Contains(Vector2 point) const {
    for (const Polygon& hole : holes_) {
        if (Inside(hole, point)) {
            return false;
        }
    }
    return std::any_of(shapes_.begin(), shapes_.end(), [&](const Polygon& shape) {
        return Inside(shape, point) || (margin_ > 0 && DistanceToEdges(shape, point) <= margin_);
    });
}

// Holes and margin are not counted. Without shapes the result is inverted, with least at plus
// infinity and greatest at minus infinity.
std::pair<Vector2, Vector2> RegionOutline::Bounds() const {
    Vector2 least{INFINITY, INFINITY};
    Vector2 greatest{-INFINITY, -INFINITY};
    for (const Polygon& shape : shapes_) {
        for (const Vector2 point : shape) {
            least = {std::min(least.x, point.x), std::min(least.y, point.y)};
            greatest = {std::max(greatest.x, point.x), std::max(greatest.y, point.y)};
        }
    }
    return {least, greatest};
}

// Even-odd crossing test.
bool RegionOutline::Inside(const Polygon& polygon, Vector2 point) {
    bool inside = false;
    // j trails i and starts at the last point, so the closing edge is tested without repeating the
    // first point.
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vector2 a = polygon[i];
        const Vector2 b = polygon[j];
        // The strict comparison on both ends counts a shared corner consistently and rules out
        // level edges, so the division is never by zero. For a square from (0, 0) to (10, 10), the
        // point (5, 5) crosses only the right edge and is inside; (12, 5) crosses none.
        if ((a.y > point.y) != (b.y > point.y) &&
            point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

// Measures to the outline, so points inside also get a positive distance. An empty polygon gives
// infinity, which no finite margin reaches.
float RegionOutline::DistanceToEdges(const Polygon& polygon, Vector2 point) {
    float nearest = INFINITY;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        nearest = std::min(nearest, DistanceToSegment(point, polygon[j], polygon[i]));
    }
    return nearest;
}

}  // namespace halden

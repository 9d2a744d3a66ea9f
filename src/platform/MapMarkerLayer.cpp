// The map's marker layer.
#include "platform/MapMarkerLayer.h"

#include <algorithm>
#include <cmath>

namespace halden::platform {

namespace {

// A placement this close to whole device pixels is copied pixel for pixel.
constexpr double kWhole = 1e-3;

bool NearWhole(double value) {
    return std::abs(value - std::round(value)) < kWhole;
}

bool SameView(const MapMarkerLayer::View& a, const MapMarkerLayer::View& b) {
    return a.centre.x == b.centre.x && a.centre.y == b.centre.y && a.zoom == b.zoom &&
           a.viewScale == b.viewScale && a.size == b.size;
}

int FloorDiv(double value, int by) {
    return static_cast<int>(std::floor(value / by));
}

int Width(cairo_surface_t* picture) {
    return cairo_image_surface_get_width(picture);
}

int Height(cairo_surface_t* picture) {
    return cairo_image_surface_get_height(picture);
}

}  // namespace

void MapMarkerLayer::Blit(cairo_t* cr, const std::vector<Stamp>& stamps) {
    double left = 0, top = 0, right = 0, bottom = 0;
    cairo_clip_extents(cr, &left, &top, &right, &bottom);
    for (const Stamp& stamp : stamps) {
        const int width = Width(stamp.picture), height = Height(stamp.picture);
        if (stamp.x > right || stamp.y > bottom || stamp.x + width < left ||
            stamp.y + height < top) {
            continue;
        }
        // Whole pixels and the picture's own rectangle: a plain copy-over.
        cairo_set_source_surface(cr, stamp.picture, stamp.x, stamp.y);
        cairo_rectangle(cr, stamp.x, stamp.y, width, height);
        cairo_fill(cr);
    }
}

void MapMarkerLayer::Prepare(const View& view, std::uint64_t markers, const cairo_matrix_t& device,
                             const Stamper& stamper) {
    Renew(view, markers, stamper, device);
    long budget = kPixelsPerFrame;
    const Placement placement = PlacementOf(*shown_, view, device);
    // At the set's own zoom what is in view must be there; a pinch may show
    // some chunks late rather than draw many at once.
    const std::size_t drawn = shown_->chunks.size();
    DrawMissing(*shown_, InView(placement, view, device, 0), placement.scale == 1, budget);
    // Chunks drawn late while the view moves lie where nothing of the
    // markers was shown: only at rest do they change the picture.
    if (!placement.exact && shown_->chunks.size() != drawn && SameView(view, painted_)) {
        ++revision_;
    }
    if (placement.exact) {
        DrawMissing(*shown_, InView(placement, view, device, kAhead), false, budget);
    }
    Forget(*shown_, InView(placement, view, device, kAhead + 1));
    if (sharp_ && !SameView(sharp_->view, view)) {
        sharp_.reset();
    }
    rough_ = !placement.exact;
    painted_ = view;
}

void MapMarkerLayer::Paint(cairo_t* cr, const View& view) {
    cairo_matrix_t device;
    cairo_get_matrix(cr, &device);
    const Placement placement = PlacementOf(*shown_, view, device);
    const Range visible = InView(placement, view, device, 0);
    long none = 0;  // the frame's budget went to Prepare
    DrawMissing(*shown_, visible, placement.scale == 1, none);
    Show(cr, *shown_, placement, visible);
}

// A new set at once when the frame's pixels changed, or the markers while
// the zoom is not the set's; when the markers changed at the set's zoom, the
// chunks they change are marked to be drawn again between frames.
void MapMarkerLayer::Renew(const View& view, std::uint64_t markers, const Stamper& stamper,
                           const cairo_matrix_t& device) {
    bool stale = !shown_ || device.xx != shown_->device.xx || device.yy != shown_->device.yy ||
                 device.xy != 0 || device.yx != 0 || view.viewScale != shown_->view.viewScale ||
                 !(view.size == shown_->view.size);
    if (!stale && markers != shown_->markers) {
        const Placement placement = PlacementOf(*shown_, view, device);
        stale = placement.scale != 1;
        if (!stale) {
            Restamp(*shown_, placement, markers, stamper);
            sharp_.reset();
            // Chunks whose markers came back need no drawing; the ones
            // already drawn afresh must still be shown.
            if (shown_->stale.empty() && freshened_) {
                freshened_ = false;
                ++revision_;
            }
        }
    }
    if (stale) {
        shown_ = MakeSet(view, device, markers, stamper);
        sharp_.reset();
        freshened_ = false;
        ++revision_;
    }
}

// The changed chunks in view first, all of them before the layer says it
// changed, so that the picture over it is painted again once; then, while
// the view rests where the chunks are only scaled, a sharp set.
void MapMarkerLayer::Advance(const View& view, const cairo_matrix_t& device,
                             const Stamper& stamper) {
    if (!WantsFrame(view)) {
        return;
    }
    const Placement placement = PlacementOf(*shown_, view, device);
    if (!shown_->stale.empty()) {
        freshened_ = Freshen(*shown_, InView(placement, view, device, 0), kPixelsBetweenFrames) ||
                     freshened_;
        if (shown_->stale.empty() && freshened_) {
            freshened_ = false;
            ++revision_;
        }
        return;
    }
    if (!sharp_) {
        sharp_ = MakeSet(view, device, shown_->markers, stamper);
    }
    long budget = kPixelsBetweenFrames;
    if (DrawMissing(*sharp_, InView(PlacementOf(*sharp_, view, device), view, device, 0), false,
                    budget)) {
        shown_ = std::move(sharp_);
        rough_ = false;
        ++revision_;
    }
}

bool MapMarkerLayer::WantsFrame(const View& view) const {
    return shown_ && (!shown_->stale.empty() || (rough_ && SameView(view, painted_)));
}

void MapMarkerLayer::Drop() {
    if (shown_) {
        ++revision_;
    }
    shown_.reset();
    sharp_.reset();
    rough_ = false;
    freshened_ = false;
}

std::unique_ptr<MapMarkerLayer::Set> MapMarkerLayer::MakeSet(const View& view,
                                                             const cairo_matrix_t& device,
                                                             std::uint64_t markers,
                                                             const Stamper& stamper) {
    auto set = std::make_unique<Set>();
    set->view = view;
    set->device = device;
    set->markers = markers;
    Place(*set, stamper());
    return set;
}

void MapMarkerLayer::Place(Set& set, std::vector<Stamp> stamps) {
    set.stamps = std::move(stamps);
    set.members.clear();
    for (int i = 0; i < static_cast<int>(set.stamps.size()); ++i) {
        const Stamp& stamp = set.stamps[static_cast<std::size_t>(i)];
        const int right = stamp.x + Width(stamp.picture) - 1;
        const int bottom = stamp.y + Height(stamp.picture) - 1;
        for (int row = FloorDiv(stamp.y, kChunk); row <= FloorDiv(bottom, kChunk); ++row) {
            for (int column = FloorDiv(stamp.x, kChunk); column <= FloorDiv(right, kChunk);
                 ++column) {
                set.members[{column, row}].push_back(i);
            }
        }
    }
}

// A chunk's pixels follow from its stamps alone, so a chunk whose stamps are
// the ones it was drawn from is kept as it is, and one half drawn goes on
// from where it stopped; the others are stale, or drawn again from scratch.
void MapMarkerLayer::Restamp(Set& set, const Placement& placement, std::uint64_t markers,
                             const Stamper& stamper) {
    std::vector<Stamp> stamps = stamper();
    const int dx = static_cast<int>(std::lround(placement.x));
    const int dy = static_cast<int>(std::lround(placement.y));
    for (Stamp& stamp : stamps) {
        stamp.x -= dx;
        stamp.y -= dy;
    }
    set.markers = markers;
    Place(set, std::move(stamps));
    std::erase_if(set.partial, [&set](const auto& entry) {
        return entry.second.stamps != MembersOf(set, entry.first);
    });
    for (const auto& [key, chunk] : set.chunks) {
        if (chunk.stamps != MembersOf(set, key)) {
            set.stale.insert(key);
        } else {
            set.stale.erase(key);
        }
    }
    // A chunk the markers came into is new where the view may show it.
    for (const auto& entry : set.members) {
        if (!set.chunks.contains(entry.first)) {
            set.stale.insert(entry.first);
        }
    }
}

std::vector<MapMarkerLayer::Stamp> MapMarkerLayer::MembersOf(const Set& set, const ChunkKey& key) {
    std::vector<Stamp> stamps;
    if (const auto members = set.members.find(key); members != set.members.end()) {
        for (const int i : members->second) {
            stamps.push_back(set.stamps[static_cast<std::size_t>(i)]);
        }
    }
    return stamps;
}

// Stale chunks out of view are only forgotten: drawn afresh if they come in.
// A stale chunk in view is shown as it was until its new drawing is whole.
bool MapMarkerLayer::Freshen(Set& set, const Range& range, long budget) {
    bool changed = false;
    for (auto it = set.stale.begin(); it != set.stale.end();) {
        const ChunkKey key = *it;
        const bool inView = key.first >= range.left && key.first <= range.right &&
                            key.second >= range.top && key.second <= range.bottom;
        if (inView && set.members.contains(key)) {
            if (budget <= 0 || !DrawChunk(set, key, budget, false)) {
                ++it;
                continue;
            }
            changed = true;
        } else {
            set.partial.erase(key);
            changed = (set.chunks.erase(key) > 0 && inView) || changed;
        }
        it = set.stale.erase(it);
    }
    return changed;
}

// A world point w of the set's zoom was drawn at view point v0 = (w − C0)·k
// + size/2; at zoom z it stands at s·w with s = 2^(z − z0), so its view
// point is s·v0 + t, and in device pixels the set maps by scale s and a
// translation through the two frames' device matrices.
MapMarkerLayer::Placement MapMarkerLayer::PlacementOf(const Set& set, const View& view,
                                                      const cairo_matrix_t& device) {
    Placement placement;
    placement.scale = std::exp2(view.zoom - set.view.zoom);
    const double s = placement.scale, k = view.viewScale;
    const double tx = view.size.x / 2 * (1 - s) + (s * set.view.centre.x - view.centre.x) * k;
    const double ty = view.size.y / 2 * (1 - s) + (s * set.view.centre.y - view.centre.y) * k;
    placement.x = -s * set.device.x0 + device.xx * tx + device.x0;
    placement.y = -s * set.device.y0 + device.yy * ty + device.y0;
    if (s == 1) {
        placement.exact = NearWhole(placement.x) && NearWhole(placement.y);
        // A pan of a fraction of a pixel is shown to the nearest whole one.
        placement.x = std::round(placement.x);
        placement.y = std::round(placement.y);
    }
    return placement;
}

MapMarkerLayer::Range MapMarkerLayer::InView(const Placement& placement, const View& view,
                                             const cairo_matrix_t& device, int widen) {
    const double s = placement.scale;
    const double left = (device.x0 - placement.x) / s, top = (device.y0 - placement.y) / s;
    const double right = (device.x0 + device.xx * view.size.x - placement.x) / s;
    const double bottom = (device.y0 + device.yy * view.size.y - placement.y) / s;
    return {FloorDiv(left, kChunk) - widen, FloorDiv(top, kChunk) - widen,
            FloorDiv(right, kChunk) + widen, FloorDiv(bottom, kChunk) + widen};
}

// The chunk's markers in order into a surface of their box within it, as
// many as `budget` allows (at least one; all of them with `all`), going on
// from where an earlier call stopped; whether the chunk is whole, and then
// shown in place of the one it had.
bool MapMarkerLayer::DrawChunk(Set& set, const ChunkKey& key, long& budget, bool all) {
    const std::vector<int>& members = set.members.at(key);
    const auto [it, fresh] = set.partial.try_emplace(key);
    Chunk& chunk = it->second;
    if (fresh) {
        const int chunkLeft = key.first * kChunk, chunkTop = key.second * kChunk;
        Box& box = chunk.box;
        box = {chunkLeft + kChunk, chunkTop + kChunk, chunkLeft, chunkTop};
        for (const int i : members) {
            const Stamp& stamp = set.stamps[static_cast<std::size_t>(i)];
            box.left = std::min(box.left, std::max(chunkLeft, stamp.x));
            box.top = std::min(box.top, std::max(chunkTop, stamp.y));
            box.right =
                std::max(box.right, std::min(chunkLeft + kChunk, stamp.x + Width(stamp.picture)));
            box.bottom =
                std::max(box.bottom, std::min(chunkTop + kChunk, stamp.y + Height(stamp.picture)));
        }
        chunk.stamps = MembersOf(set, key);
        const int width = box.right - box.left, height = box.bottom - box.top;
        chunk.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
        budget -= static_cast<long>(width) * height;
    }
    std::vector<Stamp> stamps;
    for (; chunk.drawn < members.size() && (all || budget > 0 || stamps.empty()); ++chunk.drawn) {
        const Stamp& stamp = set.stamps[static_cast<std::size_t>(members[chunk.drawn])];
        stamps.push_back({stamp.picture, stamp.x - chunk.box.left, stamp.y - chunk.box.top});
        budget -= static_cast<long>(Width(stamp.picture)) * Height(stamp.picture);
    }
    cairo_t* cr = cairo_create(chunk.surface.get());
    Blit(cr, stamps);
    cairo_destroy(cr);
    if (chunk.drawn < members.size()) {
        return false;
    }
    set.chunks[key] = std::move(chunk);
    set.partial.erase(it);
    return true;
}

bool MapMarkerLayer::DrawMissing(Set& set, const Range& range, bool all, long& budget) {
    for (auto it = set.members.lower_bound({range.left, range.top});
         it != set.members.end() && it->first.first <= range.right; ++it) {
        const ChunkKey& key = it->first;
        if (key.second < range.top || key.second > range.bottom || set.chunks.contains(key)) {
            continue;
        }
        if (!all && budget <= 0) {
            return false;
        }
        if (!DrawChunk(set, key, budget, all)) {
            return false;
        }
    }
    return true;
}

void MapMarkerLayer::Show(cairo_t* cr, const Set& set, const Placement& placement,
                          const Range& range) {
    const double s = placement.scale;
    cairo_save(cr);
    for (auto it = set.chunks.lower_bound({range.left, range.top});
         it != set.chunks.end() && it->first.first <= range.right; ++it) {
        const auto& [key, chunk] = *it;
        if (key.second < range.top || key.second > range.bottom) {
            continue;
        }
        cairo_identity_matrix(cr);
        cairo_translate(cr, placement.x + s * chunk.box.left, placement.y + s * chunk.box.top);
        cairo_scale(cr, s, s);
        cairo_set_source_surface(cr, chunk.surface.get(), 0, 0);
        // Nearest pixels for scaled chunks too: they stand only while the
        // zoom changes, and smoothing the whole view would cost more than
        // the frame.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr, 0, 0, chunk.box.right - chunk.box.left,
                        chunk.box.bottom - chunk.box.top);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void MapMarkerLayer::Forget(Set& set, const Range& kept) {
    const auto outside = [&kept](const ChunkKey& key) {
        return key.first < kept.left || key.first > kept.right || key.second < kept.top ||
               key.second > kept.bottom;
    };
    std::erase_if(set.chunks, [&](const auto& entry) { return outside(entry.first); });
    std::erase_if(set.partial, [&](const auto& entry) { return outside(entry.first); });
    std::erase_if(set.stale, outside);
}

}  // namespace halden::platform

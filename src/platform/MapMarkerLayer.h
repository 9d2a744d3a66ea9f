// The map's markers drawn ahead into square chunks of device pixels and then
// copied into each frame. Markers stand still on the map, so at one zoom a
// pan only moves the chunks: while the pan is a whole number of device
// pixels the copy is exact, and chunks drawn for one zoom are shown scaled
// while a pinch is under way. Only chunks holding markers exist, and each
// covers only its markers' box, so the empty map costs nothing.
//
// No frame draws much: the chunks a pan is about to show are drawn a few a
// frame ahead of it. The rest of the work is done between frames (Advance),
// a little at each, without changing what the layer shows until it is done:
// once the view rests where the chunks could only be shifted or scaled, a
// sharp set is drawn while the rough one stays on screen; a change of the
// markers themselves draws again only the chunks whose markers changed.
// Only a change of the view's size or device scale, or of the markers in the
// middle of a pinch, draws what is in view at once.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/GObjectPtr.h"
#include "engine/Vector2.h"
#include "platform/WebMercator.h"

namespace halden::platform {

class MapMarkerLayer {
  public:
    // The side of a chunk in device pixels.
    static constexpr int kChunk = 256;
    // Chunks beyond each edge of the view drawn ahead of a pan.
    static constexpr int kAhead = 1;
    // Marker pixels drawn ahead in one frame (at least one marker is).
    static constexpr long kPixelsPerFrame = 1L << 17;
    // Marker pixels drawn between two frames, into a sharp set or chunks
    // whose markers changed (at least one marker is): a frame without
    // drawing has the time.
    static constexpr long kPixelsBetweenFrames = 1L << 19;

    // Where the map stands in this frame: its centre in world pixels of its
    // zoom, the view scale (reference units per world pixel) and the view's
    // size in reference units.
    struct View {
        WorldPoint centre;
        double zoom = 0;
        double viewScale = 1;
        engine::Vector2 size;
    };
    // A marker's picture, drawn in its own device pixels, and its top left
    // in the frame's device pixels.
    struct Stamp {
        cairo_surface_t* picture = nullptr;
        int x = 0;
        int y = 0;
        bool operator==(const Stamp&) const = default;
    };
    // Every marker to show, bottom first, placed in the frame being drawn.
    using Stamper = std::function<std::vector<Stamp>()>;

    // Draws `stamps` in order into `cr` (user space: device pixels), leaving
    // out those wholly outside its clip: the markers without the layer.
    static void Blit(cairo_t* cr, const std::vector<Stamp>& stamps);

    // Readies the chunks for a frame whose user → device matrix (user
    // space: the map's view) is `device`, within the frame's budget.
    // `markers` changes whenever any marker would be drawn differently.
    void Prepare(const View& view, std::uint64_t markers, const cairo_matrix_t& device,
                 const Stamper& stamper);
    // Paints the markers into `cr` (user space: the map's view) from the
    // chunks made ready for the frame; a frame may paint parts of the map
    // one by one.
    void Paint(cairo_t* cr, const View& view);
    // Work between frames, while `view` is the one last painted and the
    // frame's matrix `device`: a budget's worth of changed chunks or of the
    // sharp set. What the layer shows changes (Revision) only once a whole
    // step is done.
    void Advance(const View& view, const cairo_matrix_t& device, const Stamper& stamper);
    // Whether the layer has work for Advance at `view`: chunks whose markers
    // changed, or rough ones shown at rest.
    bool WantsFrame(const View& view) const;
    // Forgets the layer (the markers went away).
    void Drop();
    // Raised whenever what the layer shows at an unchanged view changes: a
    // set made or swapped in, chunks drawn late into a rough one, or all the
    // chunks changed by the markers drawn again.
    std::uint64_t Revision() const { return revision_; }

  private:
    using ChunkKey = std::pair<int, int>;
    struct Box {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    struct Chunk {
        engine::CairoSurfacePtr surface;
        Box box;                    // in the set's pixels
        std::vector<Stamp> stamps;  // what it was drawn from
        std::size_t drawn = 0;      // how many of them are drawn
    };
    // Chunks for one view: the stamps in the device pixels of that frame,
    // which are the set's own pixels, and which stamps fall in which chunk;
    // `stale` holds the chunks drawn from stamps that have changed since.
    struct Set {
        View view;
        cairo_matrix_t device{};
        std::uint64_t markers = 0;
        std::vector<Stamp> stamps;
        std::map<ChunkKey, std::vector<int>> members;
        std::map<ChunkKey, Chunk> chunks;
        std::map<ChunkKey, Chunk> partial;  // chunks being drawn, not yet shown
        std::set<ChunkKey> stale;
    };
    // The set's placement in the frame: device pixels ← set pixels.
    struct Placement {
        double scale = 1;
        double x = 0;
        double y = 0;
        bool exact = false;
    };
    struct Range {
        int left = 0, top = 0, right = 0, bottom = 0;  // chunk keys, inclusive
    };

    static std::unique_ptr<Set> MakeSet(const View& view, const cairo_matrix_t& device,
                                        std::uint64_t markers, const Stamper& stamper);
    // Gives `set` the stamps of the markers now (placed in the frame by
    // `placement`) and marks the chunks they change.
    static void Restamp(Set& set, const Placement& placement, std::uint64_t markers,
                        const Stamper& stamper);
    static void Place(Set& set, std::vector<Stamp> stamps);
    static std::vector<Stamp> MembersOf(const Set& set, const ChunkKey& key);
    // Draws again the stale chunks of `range` within the budget, and
    // forgets the others; whether any chunk in `range` changed.
    static bool Freshen(Set& set, const Range& range, long budget);
    static Placement PlacementOf(const Set& set, const View& view, const cairo_matrix_t& device);
    // The chunks the view shows, `widen` more on each side.
    static Range InView(const Placement& placement, const View& view, const cairo_matrix_t& device,
                        int widen);
    static bool DrawChunk(Set& set, const ChunkKey& key, long& budget, bool all);
    // Draws missing chunks of `range`, all of them or within the frame's
    // budget; says whether none is left missing.
    static bool DrawMissing(Set& set, const Range& range, bool all, long& budget);
    static void Show(cairo_t* cr, const Set& set, const Placement& placement, const Range& range);
    static void Forget(Set& set, const Range& kept);
    // A new set, or the stamps of the shown one brought up to `markers`.
    void Renew(const View& view, std::uint64_t markers, const Stamper& stamper,
               const cairo_matrix_t& device);

    std::unique_ptr<Set> shown_;
    std::unique_ptr<Set> sharp_;  // drawn while the view rests, shown once whole
    View painted_;
    bool rough_ = false;
    bool freshened_ = false;  // chunks in view drawn again since the markers changed
    std::uint64_t revision_ = 0;
};

}  // namespace halden::platform

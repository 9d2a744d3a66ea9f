// Large passes over the pixels of an image surface (a layer laid on, a
// layer cleared, pixels moved along the rows) shared out over the
// processor's cores: the box is cut into bands of rows, run at once on a
// pool of worker threads, the calling thread running one itself. A band
// draws through a surface of its own over the target's memory, at the same
// coordinates, so the pixels are those one pass over the whole box gives:
// each pixel of these passes depends on that pixel alone. Small boxes stay
// on the calling thread, where waking a thread would cost more than it
// spares.
#pragma once

#include <cairo.h>

#include <functional>
#include <vector>

#include "engine/GObjectPtr.h"
#include "engine/PixelBox.h"

namespace halden::engine {

class WorkerPool;

class PixelBands {
  public:
    // The fewest pixels worth a band of their own, and the most bands: past
    // about eight cores a pass over memory gains nothing more.
    static constexpr long long kLeastBandPixels = 128 * 1024;
    static constexpr int kMostBands = 8;

    // `box` cut into at most `most` bands of whole rows, as even as can be,
    // each of about kLeastBandPixels or more (one band for a smaller box, none
    // for an empty one); they cover the box exactly once, top to bottom.
    static std::vector<PixelBox> Rows(const PixelBox& box, int most = kMostBands);

    // Runs pass(band) for every band at once, the caller taking the first;
    // returns once all have run.
    static void Run(const std::vector<PixelBox>& bands,
                    const std::function<void(const PixelBox&)>& pass);

    // An image surface over the pixels of `box` of `target` (an image
    // surface; `box` in its coordinates, device offset included, and within
    // it): drawing at a point of it changes the target's pixel at that point.
    static CairoSurfacePtr Alias(cairo_surface_t* target, const PixelBox& box);
    // The pixels of `target` in its own coordinates.
    static PixelBox Extents(cairo_surface_t* target);

    // Runs pass(cr, band) in bands of rows over what `box` has of
    // `target`'s pixels, each through a context of its own on an alias of
    // its band; the target is flushed before and marked changed after.
    static void Draw(cairo_surface_t* target, const PixelBox& box,
                     const std::function<void(cairo_t*, const PixelBox&)>& pass,
                     int most = kMostBands);
    // Moves the pixels of `target` (a surface with no device offset) landing
    // in `to` by (dx, dy), rows in the
    // order that reads each before it is overwritten. A move along the rows
    // is shared out in bands of rows, as no band reads a row another writes;
    // one across them runs whole on the calling thread (in strips of
    // columns it took longer than one thread's pass over whole rows).
    static void Move(cairo_surface_t* target, const PixelBox& to, int dx, int dy,
                     int most = kMostBands);

  private:
    static WorkerPool& Pool();
};

}  // namespace halden::engine

// Cutting a box of pixels into bands, and running a pass over them at once.
#include "engine/PixelBands.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <thread>

#include "engine/WorkerPool.h"

namespace halden::engine {

namespace {

constexpr int kBytesPerPixel = 4;

}  // namespace

std::vector<PixelBox> PixelBands::Rows(const PixelBox& box, int most) {
    if (box.Empty()) {
        return {};
    }
    const int rows = box.y1 - box.y0;
    // At most `most`, each of at least the fewest pixels, one for a small box.
    const int count = static_cast<int>(
        std::clamp<long long>(box.Area() / kLeastBandPixels, 1, std::min(std::max(1, most), rows)));
    std::vector<PixelBox> bands;
    for (int k = 0; k < count; ++k) {
        bands.push_back(
            {box.x0, box.y0 + rows * k / count, box.x1, box.y0 + rows * (k + 1) / count});
    }
    return bands;
}

// A pool of its own, one thread per band beyond the caller's (on a machine
// with that many cores), whose threads sleep as soon as they run out of
// bands: a frame's passes come a few hundred microseconds apart at most,
// and threads watching for them would cost the process more time than they
// spare the frame (the picture scaling's pool, watching, made a minute of
// fades cost the process three to five times as much as one thread drawing
// alone).
WorkerPool& PixelBands::Pool() {
    static const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    static WorkerPool pool(std::min(kMostBands, cores) - 1, std::chrono::nanoseconds(0),
                           std::chrono::nanoseconds(0));
    return pool;
}

void PixelBands::Run(const std::vector<PixelBox>& bands,
                     const std::function<void(const PixelBox&)>& pass) {
    if (bands.size() == 1) {
        pass(bands.front());
        return;
    }
    const int count = static_cast<int>(bands.size());
    Pool().Run(count, count - 1, [&](int k) { pass(bands[static_cast<size_t>(k)]); });
}

PixelBox PixelBands::Extents(cairo_surface_t* target) {
    double dx = 0, dy = 0;
    cairo_surface_get_device_offset(target, &dx, &dy);
    const int x = static_cast<int>(-dx), y = static_cast<int>(-dy);
    return {x, y, x + cairo_image_surface_get_width(target),
            y + cairo_image_surface_get_height(target)};
}

CairoSurfacePtr PixelBands::Alias(cairo_surface_t* target, const PixelBox& box) {
    const PixelBox extents = Extents(target);
    const int stride = cairo_image_surface_get_stride(target);
    unsigned char* data = cairo_image_surface_get_data(target) +
                          static_cast<ptrdiff_t>(box.y0 - extents.y0) * stride +
                          static_cast<ptrdiff_t>(box.x0 - extents.x0) * kBytesPerPixel;
    CairoSurfacePtr alias(cairo_image_surface_create_for_data(
        data, cairo_image_surface_get_format(target), box.x1 - box.x0, box.y1 - box.y0, stride));
    cairo_surface_set_device_offset(alias.get(), -box.x0, -box.y0);
    return alias;
}

void PixelBands::Draw(cairo_surface_t* target, const PixelBox& box,
                      const std::function<void(cairo_t*, const PixelBox&)>& pass, int most) {
    const PixelBox area = box.Intersect(Extents(target));
    if (area.Empty()) {
        return;
    }
    cairo_surface_flush(target);
    Run(Rows(area, most), [&](const PixelBox& band) {
        const CairoSurfacePtr alias = Alias(target, band);
        const CairoPtr cr(cairo_create(alias.get()));
        pass(cr.get(), band);
        cairo_surface_flush(alias.get());
    });
    cairo_surface_mark_dirty(target);
}

void PixelBands::Move(cairo_surface_t* target, const PixelBox& to, int dx, int dy, int most) {
    if (to.Empty()) {
        return;
    }
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    const ptrdiff_t stride = cairo_image_surface_get_stride(target);
    const std::vector<PixelBox> bands = dy == 0 ? Rows(to, most) : std::vector<PixelBox>{to};
    Run(bands, [&](const PixelBox& band) {
        const size_t length = static_cast<size_t>(band.x1 - band.x0) * kBytesPerPixel;
        const auto move = [&](int y) {
            std::memmove(data + y * stride + band.x0 * kBytesPerPixel,
                         data + (y - dy) * stride + (band.x0 - dx) * kBytesPerPixel, length);
        };
        if (dy > 0) {
            for (int y = band.y1 - 1; y >= band.y0; --y) {
                move(y);
            }
        } else {
            for (int y = band.y0; y < band.y1; ++y) {
                move(y);
            }
        }
    });
    cairo_surface_mark_dirty_rectangle(target, to.x0, to.y0, to.x1 - to.x0, to.y1 - to.y0);
}

}  // namespace halden::engine

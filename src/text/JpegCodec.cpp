// JPEG encoding and decoding through libjpeg-turbo, pixels through Cairo.
#include "text/JpegCodec.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <turbojpeg.h>

#include <memory>
#include <vector>

namespace halden {

namespace {

constexpr int kQuality = 75;
constexpr int kMaxSide = 16384;  // larger pictures are refused rather than allocated

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};
struct TurboDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};
struct JpegBufferDeleter {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};
struct GObjectDeleter {
    void operator()(gpointer object) const { g_object_unref(object); }
};

using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;
using TurboHandle = std::unique_ptr<void, TurboDeleter>;

bool IsSvg(const std::string& path) {
    return path.size() >= 4 && path.compare(path.size() - 4, 4, ".svg") == 0;
}

Surface ReadPng(const std::string& path) {
    Surface surface(cairo_image_surface_create_from_png(path.c_str()));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    return surface;
}

// Draws the artwork on white at the sprite's pixel size (its own size when
// the sprite gives none).
Surface Rasterise(const engine::Sprite& sprite) {
    std::unique_ptr<RsvgHandle, GObjectDeleter> svg;
    Surface png;
    double width = sprite.width;
    double height = sprite.height;
    if (IsSvg(sprite.path)) {
        svg.reset(rsvg_handle_new_from_file(sprite.path.c_str(), nullptr));
        if (!svg) {
            return nullptr;
        }
        gdouble naturalWidth = 0, naturalHeight = 0;
        rsvg_handle_get_intrinsic_size_in_pixels(svg.get(), &naturalWidth, &naturalHeight);
        width = width > 0 ? width : naturalWidth;
        height = height > 0 ? height : naturalHeight;
    } else {
        png = ReadPng(sprite.path);
        if (!png) {
            return nullptr;
        }
        width = width > 0 ? width : cairo_image_surface_get_width(png.get());
        height = height > 0 ? height : cairo_image_surface_get_height(png.get());
    }
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        return nullptr;
    }
    Surface target(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width),
                                              static_cast<int>(height)));
    Context context(cairo_create(target.get()));
    cairo_set_source_rgb(context.get(), 1, 1, 1);
    cairo_paint(context.get());
    if (svg) {
        const RsvgRectangle viewport{0, 0, width, height};
        rsvg_handle_render_document(svg.get(), context.get(), &viewport, nullptr);
    } else {
        cairo_scale(context.get(), width / cairo_image_surface_get_width(png.get()),
                    height / cairo_image_surface_get_height(png.get()));
        cairo_set_source_surface(context.get(), png.get(), 0, 0);
        cairo_paint(context.get());
    }
    cairo_surface_flush(target.get());
    return target;
}

}  // namespace

std::optional<std::string> JpegCodec::Encode(const engine::Sprite& sprite) {
    Surface pixels = Rasterise(sprite);
    TurboHandle compressor(tjInitCompress());
    if (!pixels || !compressor) {
        return std::nullopt;
    }
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const int failed = tjCompress2(compressor.get(), cairo_image_surface_get_data(pixels.get()),
                                   cairo_image_surface_get_width(pixels.get()),
                                   cairo_image_surface_get_stride(pixels.get()),
                                   cairo_image_surface_get_height(pixels.get()), TJPF_BGRX, &buffer,
                                   &size, TJSAMP_444, kQuality, TJFLAG_ACCURATEDCT);
    std::unique_ptr<unsigned char, JpegBufferDeleter> owned(buffer);
    if (failed) {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(buffer), size);
}

std::optional<engine::Sprite> JpegCodec::DecodeToPng(std::string_view jpeg, std::string name,
                                                     const std::filesystem::path& pngPath) {
    TurboHandle decompressor(tjInitDecompress());
    auto* bytes = reinterpret_cast<const unsigned char*>(jpeg.data());
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (!decompressor ||
        tjDecompressHeader3(decompressor.get(), bytes, jpeg.size(), &width, &height, &subsampling,
                            &colorspace) != 0 ||
        width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        return std::nullopt;
    }
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    cairo_surface_flush(surface.get());
    if (tjDecompress2(decompressor.get(), bytes, jpeg.size(),
                      cairo_image_surface_get_data(surface.get()), width,
                      cairo_image_surface_get_stride(surface.get()), height, TJPF_BGRX,
                      TJFLAG_ACCURATEDCT) != 0) {
        return std::nullopt;
    }
    cairo_surface_mark_dirty(surface.get());
    if (cairo_surface_write_to_png(surface.get(), pngPath.c_str()) != CAIRO_STATUS_SUCCESS) {
        return std::nullopt;
    }
    return engine::Sprite{std::move(name), pngPath.string(), width, height};
}

}  // namespace halden

// Rasterising sprite artwork through librsvg and Cairo, writing PNG parts.
#include "text/SpritePixels.h"

#include <librsvg/rsvg.h>

#include <fstream>
#include <string>

namespace halden {

namespace {

struct ContextDeleter {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};
struct GObjectDeleter {
    void operator()(gpointer object) const { g_object_unref(object); }
};

using Context = std::unique_ptr<cairo_t, ContextDeleter>;
using SvgHandle = std::unique_ptr<RsvgHandle, GObjectDeleter>;

// A PNG artwork larger than this is not one of ours.
constexpr std::uintmax_t kMaxPngBytes = 64 * 1024 * 1024;

// Sizes the buffer from the file's length up front. A missing file, one over the limit or a read
// that comes up short gives nullopt, so callers never see part of a file.
std::optional<std::string> ReadBytes(const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    std::ifstream file(path, std::ios::binary);
    if (error || size > kMaxPngBytes || !file) {
        return std::nullopt;
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(size));
    return file ? std::optional<std::string>(std::move(bytes)) : std::nullopt;
}

bool IsSvg(const std::filesystem::path& path) {
    // The comparison is exact: only a lower-case ".svg" is opened as SVG, and any other extension
    // goes to the picture decoder.
    return path.extension() == ".svg";
}

// The artwork, opened as SVG or PNG, with its own size.
struct Artwork {
    // Open fills either svg or png, and Draw picks its way of drawing by whether svg is set.
    SvgHandle svg;
    SpritePixels::Surface png;
    double width = 0;
    double height = 0;
};

std::optional<Artwork> Open(const std::filesystem::path& path) {
    Artwork artwork;
    if (IsSvg(path)) {
        artwork.svg.reset(rsvg_handle_new_from_file(path.c_str(), nullptr));
        if (!artwork.svg) {
            return std::nullopt;
        }
        // An SVG that gives no size in pixels leaves both sides at 0. Drawable then refuses it,
        // unless the sprite brings a size of its own.
        rsvg_handle_get_intrinsic_size_in_pixels(artwork.svg.get(), &artwork.width,
                                                 &artwork.height);
    } else {
        const std::optional<std::string> bytes = ReadBytes(path);
        artwork.png = bytes ? platform::PictureDecoder::Decode(*bytes) : nullptr;
        if (!artwork.png) {
            return std::nullopt;
        }
        artwork.width = cairo_image_surface_get_width(artwork.png.get());
        artwork.height = cairo_image_surface_get_height(artwork.png.get());
    }
    return artwork;
}

// Keeps each side between 1 and 16384 before it is cast to int and allocated; a side of 0.5 would
// otherwise become 0.
bool Drawable(double width, double height) {
    return width >= 1 && height >= 1 && width <= SpritePixels::kMaxSide &&
           height <= SpritePixels::kMaxSide;
}

void Draw(const Artwork& artwork, cairo_t* context, double width, double height) {
    if (artwork.svg) {
        const RsvgRectangle viewport{0, 0, width, height};
        rsvg_handle_render_document(artwork.svg.get(), context, &viewport, nullptr);
        return;
    }
    // The scale must be set before the source, because Cairo fixes a source to the transformation
    // in force when it is set. Artwork of 200 x 100 drawn at 100 x 100 is scaled by 0.5 across and
    // 1 down, so a PNG may be stretched.
    cairo_scale(context, width / artwork.width, height / artwork.height);
    cairo_set_source_surface(context, artwork.png.get(), 0, 0);
    cairo_paint(context);
}

}  // namespace

SpritePixels::Surface SpritePixels::Rasterise(const engine::Sprite& sprite) {
    const std::optional<Artwork> artwork = Open(sprite.path);
    if (!artwork) {
        return nullptr;
    }
    // Each side falls back on its own: a sprite of 100 x 0 over artwork of 40 x 30 is drawn at 100
    // x 30.
    const double width = sprite.width > 0 ? sprite.width : artwork->width;
    const double height = sprite.height > 0 ? sprite.height : artwork->height;
    if (!Drawable(width, height)) {
        return nullptr;
    }
    Surface target(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width),
                                              static_cast<int>(height)));
    Context context(cairo_create(target.get()));
    // A new RGB24 surface starts black, so white is painted first to show through the transparent
    // parts of the artwork.
    cairo_set_source_rgb(context.get(), 1, 1, 1);
    cairo_paint(context.get());
    Draw(*artwork, context.get(), width, height);
    // Completes pending drawing, since callers such as JpegCodec::Encode read the pixel memory
    // directly.
    cairo_surface_flush(target.get());
    return target;
}

std::optional<engine::Sprite> SpritePixels::Describe(const std::filesystem::path& artwork) {
    const std::optional<Artwork> opened = Open(artwork);
    if (!opened || !Drawable(opened->width, opened->height)) {
        return std::nullopt;
    }
    return engine::Sprite{artwork.stem().string(), artwork.string(),
                          static_cast<int>(opened->width), static_cast<int>(opened->height)};
}

// Shifts the source by (-x, -y) so that its pixel (x, y) lands on (0, 0) of the part, whose bounds
// cut off the rest. Cairo keeps errors in its objects instead of returning null, so a failed
// creation also ends in false at the final status check.
bool SpritePixels::WritePart(cairo_surface_t* surface, int x, int y, int width, int height,
                             const std::filesystem::path& png) {
    Surface part(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    Context context(cairo_create(part.get()));
    cairo_set_source_surface(context.get(), surface, -x, -y);
    cairo_paint(context.get());
    return cairo_surface_write_to_png(part.get(), png.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace halden

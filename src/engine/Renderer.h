// Draws the scene into a Cairo image surface of any size: the root canvas's
// reference units scaled uniformly to fit, centred. It lays the scene out,
// then walks the active nodes in canvas order (DrawList): images as colour
// fills or sprites tinted by their colour, texts through the same Pango
// layouts they were measured with, each at the alpha its groups leave it,
// clipped by the masks above it. The surface is the window's picture; a
// captured frame is the same pixels as RGB.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/DrawItem.h"
#include "engine/DrawnTextCache.h"
#include "engine/FrameImage.h"
#include "engine/GObjectPtr.h"
#include "engine/SpriteCache.h"
#include "engine/Vector2.h"

namespace halden::engine {

class Image;
class Node;
class PaintedGraphic;
class Scene;
class Text;

// Device pixels from (x0, y0) up to, not including, (x1, y1).
struct PixelBox {
    int x0, y0, x1, y1;
    bool Contains(const PixelBox& o) const {
        return x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1;
    }
    bool Overlaps(const PixelBox& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
};

class Renderer {
  public:
    Renderer(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    void Resize(int width, int height);
    void SetAssetRoot(std::filesystem::path root) { sprites_.SetAssetRoot(std::move(root)); }
    void SetClearColor(const Color& color) { clearColor_ = color; }

    // Lays out and draws the whole scene.
    void Render(Scene& scene);
    // The same, unless the picture would be the one already drawn (an idle
    // screen then costs a layout pass and no drawing); true when it drew.
    bool RenderIfChanged(Scene& scene);
    void Draw(const std::vector<DrawItem>& items);

    // A point of the surface (pixels) in reference units of the screen.
    Vector2 SurfaceToScreen(Vector2 pixel) const;

    cairo_surface_t* Surface() const { return surface_.get(); }
    FrameImage CaptureFrame() const;
    bool WritePng(const std::string& path) const { return CaptureFrame().WritePng(path); }

  private:
    // Opaque fills looked at for hiding what lies under them, the first met
    // from the top.
    static constexpr size_t kMostCovers = 16;

    using RegionPtr = std::unique_ptr<cairo_region_t, decltype(&cairo_region_destroy)>;
    // Whether an item is drawn, and where opaque fills above it hide part
    // of a colour fill: the pixels left to it (else null), the only ones it
    // fills, so that no pixel is filled twice. The clear keeps its own.
    struct Visibility {
        bool shown = false;
        RegionPtr uncovered{nullptr, cairo_region_destroy};
    };

    void CreateSurface();
    std::vector<Visibility> Shown(const std::vector<DrawItem>& items, const ScreenRect& screen);
    // `box` less the covers that overlap it; null when none does.
    static RegionPtr Uncovered(const PixelBox& box, const std::vector<PixelBox>& covers);
    void ClipTo(const cairo_region_t& region);
    void DrawFillPieces(const DrawItem& item, const cairo_region_t& region);
    // The pixels a rectangle of the screen covers in full, or touches.
    PixelBox DevicePixels(const ScreenRect& rect, bool inner) const;
    // Sets the map from the item's rectangle (origin at its top left, y
    // downwards, in reference units) to the surface.
    void EnterRect(const DrawItem& item);
    void DrawItemGraphics(const DrawItem& item);
    void DrawImage(const Image& image, const DrawItem& item, float alpha);
    void DrawSprite(const Image& image, double width, double height, float alpha);
    void DrawText(const Text& text, const DrawItem& item, float alpha);
    void DrawPainted(PaintedGraphic& painted, const DrawItem& item, float alpha);
    void DrawCaret(const std::vector<DrawItem>& items);

    int width_;
    int height_;
    CairoSurfacePtr surface_;
    CairoPtr cr_;
    GObjectPtr<PangoContext> pango_;
    std::unique_ptr<DrawnTextCache> texts_;
    SpriteCache sprites_;
    Color clearColor_ = Color::Black();
    void UpdateScale();

    // What the surface shows, for RenderIfChanged.
    struct Drawn {
        std::uint64_t fingerprint;
        Vector2 rootSize;
        bool operator==(const Drawn&) const = default;
    };
    std::optional<Drawn> drawn_;
    bool covered_ = false;
    RegionPtr clearUncovered_{nullptr, cairo_region_destroy};
    double scale_ = 1;
    double offsetX_ = 0;
    double offsetY_ = 0;
};

}  // namespace halden::engine

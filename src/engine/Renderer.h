// Draws the scene into a Cairo image surface of any size: the root canvas's
// reference units scaled uniformly to fit, centred. It lays the scene out,
// then walks the active nodes in canvas order (DrawList): images as colour
// fills or sprites tinted by their colour, texts through the same Pango
// layouts they were measured with, each at the alpha its groups leave it,
// clipped by the masks above it; a translucent group's items are drawn
// together at full opacity into a layer, laid on at the group's alpha, and
// kept while only that alpha changes (GroupLayers). It keeps the last frame and redraws only
// the pixels of items that changed (FrameDamage), to the same picture a
// whole redraw gives; a scroll view's content is drawn at whole device
// pixels, so a scroll moves the pixels already drawn. The surface is the
// window's picture; a captured frame is the same pixels as RGB.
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
#include "engine/FrameDamage.h"
#include "engine/FrameImage.h"
#include "engine/GObjectPtr.h"
#include "engine/GroupLayers.h"
#include "engine/PixelBox.h"
#include "engine/PixelRegion.h"
#include "engine/SpriteCache.h"
#include "engine/Vector2.h"

namespace halden::engine {

class Image;
class Node;
class PaintedGraphic;
class Scene;
class Text;

class Renderer {
  public:
    Renderer(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    void Resize(int width, int height);
    // Both change what every frame looks like: the next is drawn whole.
    void SetAssetRoot(std::filesystem::path root) {
        sprites_.SetAssetRoot(std::move(root));
        damage_.Forget();
        layers_.Forget();
    }
    void SetClearColor(const Color& color) {
        clearColor_ = color;
        damage_.Forget();
    }

    // Lays out and draws the whole scene, its kept layers drawn again too.
    void Render(Scene& scene);
    // Lays out and draws what changed since the last frame (an idle screen
    // then costs a layout pass and no drawing); true when it drew.
    bool RenderIfChanged(Scene& scene);
    // The pixels the last drawing changed (all of them after a whole one).
    PixelBox LastDrawn() const { return lastDrawn_; }

    // A point of the surface (pixels) in reference units of the screen.
    Vector2 SurfaceToScreen(Vector2 pixel) const;

    cairo_surface_t* Surface() const { return surface_.get(); }
    FrameImage CaptureFrame() const;
    // The frame as the scene stands now into `pixels`, as the surface holds
    // them (0x00RRGGBB words, Width() a row, rows from the top), for a caller
    // that converts them off the frame loop (FrameImage::FromXrgb). The kept
    // last frame is brought up to date, drawing only what changed since,
    // which gives the picture of a whole redraw (nothing, when this frame was
    // drawn already). A buffer of the right size is reused as it is: a copy
    // into fresh memory costs several times more, the system mapping and
    // clearing each page first.
    void CopyCurrentFrame(Scene& scene, std::vector<std::uint32_t>& pixels);
    // How many of those copies drew into the surface: what the window shows
    // must then be taken from it again, though the next frame draws nothing.
    long long CopiesThatDrew() const { return copiesThatDrew_; }
    bool WritePng(const std::string& path) const { return CaptureFrame().WritePng(path); }

  private:
    // Opaque fills looked at for hiding what lies under them, the first met
    // from the top.
    static constexpr size_t kMostCovers = 16;

    // Where an item is drawn: its rectangle's own place, or, in a scroll
    // view's content, the whole device pixel `x`, `y` its translation is
    // snapped to, `fromX`, `fromY` away from the content's own snapped origin.
    struct Placed {
        bool snapped = false;
        double x = 0, y = 0;
        double fromX = 0, fromY = 0;
    };
    // Whether an item is drawn, and where opaque fills above it hide part
    // of a colour fill: the pixels left to it (else none), the only ones it
    // fills, so that no pixel is filled twice. The clear keeps its own.
    struct Visibility {
        bool shown = false;
        std::optional<PixelRegion> uncovered;
    };
    // The caret of the focused field: the item of its text, and its bar in
    // that item's space.
    struct Caret {
        size_t item = 0;
        double x = 0, y = 0, width = 0, height = 0;
        Color color;
    };
    // The items of a translucent group, [begin, end) of the frame's, the
    // device pixels they touch and a signature of their pixels.
    struct Layer {
        size_t begin = 0, end = 0;
        float alpha = 1;
        PixelBox box;
        std::uint64_t signature = 0;
    };
    struct Frame;

    void CreateSurface();
    // Draws the scene, all of it or what changed; true when it drew.
    bool RenderScene(Scene& scene, bool whole);
    std::vector<Placed> Place(const std::vector<DrawItem>& items,
                              std::vector<FrameDamage::Content>& contents) const;
    std::vector<Visibility> Shown(const Frame& frame);
    std::vector<FrameDamage::Mark> Marks(const Frame& frame, std::vector<std::uint64_t>& own);
    // `own`: its look within its layer, apart from the layer's alpha.
    FrameDamage::Mark MarkOf(const Frame& frame, size_t index, std::uint64_t& own);
    std::vector<Layer> Layers(const Frame& frame, const std::vector<std::uint64_t>& own) const;
    // `box` less the covers that overlap it; none when none does.
    static std::optional<PixelRegion> Uncovered(const PixelBox& box,
                                                const std::vector<PixelBox>& covers);
    // Draws the items that touch `area` (all, when null) into `cr_`.
    void DrawFrame(const Frame& frame, const PixelBox* area);
    void DrawShown(const Frame& frame, size_t index);
    // Draws the layer's items into its surface unless it holds them, and
    // lays it on at its alpha.
    void DrawLayer(const Frame& frame, const Layer& layer);
    void DrawDamage(const Frame& frame, const PixelRegion& damage);
    void DrawFillPieces(const DrawItem& item, const PixelRegion& region);
    // The pixels a rectangle of the screen covers in full, or touches.
    PixelBox DevicePixels(const ScreenRect& rect, bool inner) const;
    // What the item's masks and the screen leave to it.
    PixelBox ClipPixels(const DrawItem& item, bool inner) const;
    // The pixels an item's rectangle, as placed and clipped, covers in full
    // or touches.
    PixelBox ItemPixels(const DrawItem& item, const Placed& placed, bool inner) const;
    // The pixels a box of an item's own space touches, clipped as the item is.
    PixelBox LocalPixels(const DrawItem& item, const Placed& placed, double x, double y,
                         double width, double height);
    PixelBox TextPixels(const DrawItem& item, const Placed& placed);
    // Sets the map from the item's rectangle (origin at its top left, y
    // downwards, in reference units) to the surface, at `place_`.
    void EnterRect(const DrawItem& item);
    void DrawItemGraphics(const DrawItem& item);
    void DrawImage(const Image& image, const DrawItem& item, float alpha);
    void DrawSprite(const Image& image, double width, double height, float alpha);
    void DrawText(const Text& text, const DrawItem& item, float alpha);
    void DrawPainted(PaintedGraphic& painted, const DrawItem& item, float alpha);
    std::optional<Caret> FindCaret(const std::vector<DrawItem>& items);
    void DrawCaret(const DrawItem& item, const Caret& caret);

    int width_;
    int height_;
    CairoSurfacePtr surface_;
    CairoPtr cr_;
    GObjectPtr<PangoContext> pango_;
    std::unique_ptr<DrawnTextCache> texts_;
    SpriteCache sprites_;
    GroupLayers layers_;
    Color clearColor_ = Color::Black();
    void UpdateScale();
    // Whether drawing in parts gives the whole redraw's picture.
    bool ExactScale() const;

    // The last frame, for drawing only what changed.
    FrameDamage damage_;
    Vector2 rootSize_;
    PixelBox lastDrawn_;
    // Where the item being drawn is snapped to, if it is.
    std::optional<Placed> place_;
    bool covered_ = false;
    std::optional<PixelRegion> clearUncovered_;
    double scale_ = 1;
    double offsetX_ = 0;
    double offsetY_ = 0;
    long long copiesThatDrew_ = 0;
};

}  // namespace halden::engine

// Drawing the scene into a Cairo surface, and capturing it.
#include "engine/Renderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <unordered_map>
#include <utility>

#include "engine/DrawList.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/LayoutRebuilder.h"
#include "engine/Mask.h"
#include "engine/Node.h"
#include "engine/PaintedGraphic.h"
#include "engine/PixelBands.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "engine/TextLayout.h"

namespace halden::engine {

namespace {

// Long lists are mostly outside their scroll view's mask: what cannot show
// is not drawn.
bool IsOnScreen(const DrawItem& item, const ScreenRect& screen) {
    const ScreenRect visible = item.clip ? item.clip->Intersect(screen) : screen;
    const ScreenRect bounds = item.rect.ScreenBounds();
    return visible.width > 0 && visible.height > 0 && bounds.Intersect(visible).width > 0 &&
           bounds.Intersect(visible).height > 0;
}

// A drawn rectangle of one colour, upright.
bool IsFlatFill(const DrawItem& item) {
    const Image* image = item.parts.image;
    const Affine2D& m = item.rect.toScreen;
    return image && !image->GetSprite() &&
           !(item.parts.mask && !item.parts.mask->ShowMaskGraphic()) && m.xy == 0 && m.yx == 0;
}

// A rectangle of one opaque colour, upright, in full: nothing under it shows.
bool IsOpaqueFill(const DrawItem& item) {
    return IsFlatFill(item) && item.parts.image->GetColor().a >= 1 && item.group.alpha >= 1;
}

// The nearest whole device pixel, halves upwards.
double Whole(double value) {
    return std::floor(value + 0.5);
}

// The whole pixel an item is from its content's origin. Layouts put items
// on halves, where the rounding of a content far from the origin would
// flip from frame to frame; the limit between pixels is put off them.
double WholeOffset(double value) {
    constexpr double kLimit = 0.518;
    return std::floor(value + 1 - kLimit);
}

// The pixels a box of the surface covers in full, or touches.
PixelBox Pixels(double left, double top, double right, double bottom, bool inner) {
    if (inner) {
        return {static_cast<int>(std::ceil(left)), static_cast<int>(std::ceil(top)),
                static_cast<int>(std::floor(right)), static_cast<int>(std::floor(bottom))};
    }
    return {static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
            static_cast<int>(std::ceil(right)), static_cast<int>(std::ceil(bottom))};
}

// The boxes, those that touch `box` joined into the one box around them.
std::vector<PixelBox> JoinTouching(std::vector<PixelBox> boxes, const PixelBox& box) {
    std::vector<PixelBox> kept;
    std::optional<PixelBox> joined;
    for (const PixelBox& each : boxes) {
        if (!each.Overlaps(box)) {
            kept.push_back(each);
        } else if (!joined) {
            joined = each;
        } else {
            joined = PixelBox{std::min(joined->x0, each.x0), std::min(joined->y0, each.y0),
                              std::max(joined->x1, each.x1), std::max(joined->y1, each.y1)};
        }
    }
    if (joined) {
        kept.push_back(*joined);
    }
    return kept;
}

// A hash with values added.
std::uint64_t Mix(std::uint64_t hash, std::initializer_list<double> values) {
    for (const double value : values) {
        hash ^=
            std::bit_cast<std::uint64_t>(value) + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    }
    return hash;
}

// An upright colour fill of its own, unclipped, big enough that sparing
// the pixels others hide pays for cutting it in pieces.
bool IsLargeFill(const DrawItem& item, const PixelBox& box) {
    constexpr long long kLeastCutFill = 128 * 128;
    const Image* image = item.parts.image;
    const Affine2D& m = item.rect.toScreen;
    return image && !image->GetSprite() && !item.parts.text && !item.parts.painted &&
           !item.parts.mask && !item.clip && m.xy == 0 && m.yx == 0 &&
           static_cast<long long>(box.x1 - box.x0) * (box.y1 - box.y0) >= kLeastCutFill;
}

}  // namespace

Renderer::Renderer(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
    CreateSurface();
}

void Renderer::Resize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    CreateSurface();
}

void Renderer::CreateSurface() {
    damage_.Forget();
    layers_.Forget();
    UpdateScale();
    surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_));
    cr_.reset(cairo_create(surface_.get()));
    texts_.reset();
    pango_.reset(pango_cairo_create_context(cr_.get()));
    TextLayout::Configure(pango_.get());
    texts_ = std::make_unique<DrawnTextCache>(pango_.get());
}

// One frame as it is drawn: the items, where each is placed, which show,
// and their marks for the damage (the caret's last).
struct Renderer::Frame {
    std::vector<DrawItem> items;
    std::vector<Placed> placed;
    std::vector<FrameDamage::Content> contents;
    std::vector<Visibility> shown;
    std::optional<Caret> caret;
    std::vector<FrameDamage::Mark> marks;
    std::vector<Layer> layers;
};

void Renderer::Render(Scene& scene) {
    layers_.Forget();
    RenderScene(scene, true);
}

bool Renderer::RenderIfChanged(Scene& scene) {
    return RenderScene(scene, false);
}

bool Renderer::RenderScene(Scene& scene, bool whole) {
    // The layout and the draw list share one scan of each node's components.
    const NodeParts::Scope scan;
    LayoutRebuilder::ForceRebuildLayoutImmediate(scene.Root());
    UpdateScale();
    if (Screen::RootSize() != rootSize_) {
        rootSize_ = Screen::RootSize();
        damage_.Forget();
    }
    Frame frame;
    frame.items = DrawList::Build(scene.Root());
    // In a layer an item is drawn at what the groups inside it leave; the
    // layer's own alpha is laid on with the layer.
    for (DrawItem& item : frame.items) {
        item.group.alpha = item.layer ? item.inLayer : item.group.alpha;
    }
    frame.placed = Place(frame.items, frame.contents);
    frame.shown = Shown(frame);
    frame.caret = FindCaret(frame.items);
    std::vector<std::uint64_t> own;
    frame.marks = Marks(frame, own);
    frame.layers = Layers(frame, own);
    const PixelBox surface{0, 0, width_, height_};
    FrameDamage::Plan plan = damage_.Next(frame.marks, frame.contents, surface);
    if (!whole && !plan.whole && plan.damage.Empty() && plan.moved.Empty()) {
        texts_->Sweep();
        layers_.EndFrame();
        damage_.Keep(std::move(frame.marks), std::move(frame.contents), surface);
        return false;
    }
    sprites_.BeginFrame();
    if (whole || plan.whole || !ExactScale()) {
        DrawFrame(frame, nullptr);
        texts_->Sweep();
        lastDrawn_ = surface;
    } else {
        PixelBands::Move(surface_.get(), plan.moved, plan.dx, plan.dy);
        DrawDamage(frame, plan.damage);
        plan.damage.Add(plan.moved);
        lastDrawn_ = plan.damage.Extents();
    }
    // A picture drawn scaled while its size changed is drawn sharp at the
    // next frame, though nothing else changes.
    if (sprites_.DrewStandIn()) {
        for (size_t i = 0; i < frame.items.size(); ++i) {
            const NodeParts& parts = frame.items[i].parts;
            frame.marks[i].stale = parts.painted || (parts.image && parts.image->GetSprite());
        }
    }
    layers_.EndFrame();
    damage_.Keep(std::move(frame.marks), std::move(frame.contents), surface);
    return true;
}

void Renderer::UpdateScale() {
    const Vector2 rootSize = Screen::RootSize();
    scale_ = std::min(width_ / double{rootSize.x}, height_ / double{rootSize.y});
    offsetX_ = (width_ - rootSize.x * scale_) / 2;
    offsetY_ = (height_ - rootSize.y * scale_) / 2;
}

// At a power of two, with the centring offset on Cairo's fixed-point grid,
// every position on the surface is computed exactly, so a picture drawn in
// parts, or moved by whole pixels, is the picture drawn whole; at other
// scales the last bit of a position, and so an edge's blend, could differ.
bool Renderer::ExactScale() const {
    constexpr double kFixedSteps = 256;
    int exponent = 0;
    return std::frexp(scale_, &exponent) == 0.5 &&
           std::floor(offsetX_ * kFixedSteps) == offsetX_ * kFixedSteps &&
           std::floor(offsetY_ * kFixedSteps) == offsetY_ * kFixedSteps;
}

Vector2 Renderer::SurfaceToScreen(Vector2 pixel) const {
    return {static_cast<float>((pixel.x - offsetX_) / scale_),
            static_cast<float>((pixel.y - offsetY_) / scale_)};
}

// Each box of the damage is drawn whole, from the clear up, through a
// surface of its own over the frame's pixels of that box: a clip would
// blend the edges of shapes under it through other paths, a step of colour
// off the whole redraw's.
void Renderer::DrawDamage(const Frame& frame, const PixelRegion& damage) {
    constexpr int kMostBoxes = 8;
    std::vector<PixelBox> boxes;
    if (damage.Count() > kMostBoxes) {
        boxes.push_back(damage.Extents());
    } else {
        for (int i = 0; i < damage.Count(); ++i) {
            boxes.push_back(damage.At(i));
        }
    }
    // A painted graphic paints the whole of itself each time it is drawn:
    // the boxes it touches are drawn as one.
    for (size_t i = 0; i < frame.items.size(); ++i) {
        if (frame.items[i].parts.painted && !frame.marks[i].hidden) {
            boxes = JoinTouching(std::move(boxes), frame.marks[i].box);
        }
    }
    cairo_surface_flush(surface_.get());
    const PixelBox surface{0, 0, width_, height_};
    for (const PixelBox& each : boxes) {
        const PixelBox box = each.Intersect(surface);
        if (box.Empty()) {
            continue;
        }
        const CairoSurfacePtr target = PixelBands::Alias(surface_.get(), box);
        CairoPtr cr(cairo_create(target.get()));
        std::swap(cr_, cr);
        DrawFrame(frame, &box);
        std::swap(cr_, cr);
    }
    cairo_surface_mark_dirty(surface_.get());
    texts_->Sweep();
}

void Renderer::DrawFrame(const Frame& frame, const PixelBox* area) {
    cairo_t* cr = cr_.get();
    cairo_identity_matrix(cr);
    cairo_reset_clip(cr);
    if (!covered_) {
        cairo_save(cr);
        if (clearUncovered_) {
            clearUncovered_->ClipTo(cr);
        }
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgb(cr, clearColor_.r, clearColor_.g, clearColor_.b);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    const auto due = [&](size_t index) { return !area || area->Overlaps(frame.marks[index].box); };
    auto layer = frame.layers.begin();
    for (size_t i = 0; i < frame.items.size(); ++i) {
        if (layer != frame.layers.end() && layer->begin == i) {
            if (!layer->box.Empty() && (!area || area->Overlaps(layer->box))) {
                DrawLayer(frame, *layer);
            }
            i = layer++->end - 1;
        } else if (frame.shown[i].shown && due(i)) {
            DrawShown(frame, i);
        }
    }
    if (frame.caret && due(frame.items.size())) {
        place_ = frame.placed[frame.caret->item];
        DrawCaret(frame.items[frame.caret->item], *frame.caret);
    }
    place_.reset();
    cairo_surface_flush(cairo_get_target(cr));
}

void Renderer::DrawShown(const Frame& frame, size_t index) {
    place_ = frame.placed[index];
    if (const auto& uncovered = frame.shown[index].uncovered) {
        DrawFillPieces(frame.items[index], *uncovered);
    } else {
        DrawItemGraphics(frame.items[index]);
    }
}

// The layer is laid on over whole pixels, which blends nothing at its
// edges: the same pixels whether the frame is drawn whole or in parts, in
// one pass or in bands.
void Renderer::DrawLayer(const Frame& frame, const Layer& layer) {
    const Node* group = frame.items[layer.begin].layer;
    const GroupLayers::Use use = layers_.Take(group, layer.box, layer.signature, ExactScale());
    if (!use.drawn) {
        CairoPtr cr(cairo_create(use.surface));
        std::swap(cr_, cr);
        for (size_t i = layer.begin; i < layer.end; ++i) {
            if (frame.shown[i].shown) {
                DrawShown(frame, i);
            }
        }
        std::swap(cr_, cr);
        cr.reset();
        cairo_surface_flush(use.surface);
        if (sprites_.DrewStandIn()) {
            layers_.Spoil(group);
        }
    }
    PixelBands::Draw(cairo_get_target(cr_.get()), layer.box,
                     [&](cairo_t* cr, const PixelBox& band) {
                         const CairoSurfacePtr source = PixelBands::Alias(use.surface, band);
                         cairo_set_source_surface(cr, source.get(), 0, 0);
                         cairo_paint_with_alpha(cr, layer.alpha);
                     });
}

std::optional<PixelRegion> Renderer::Uncovered(const PixelBox& box,
                                               const std::vector<PixelBox>& covers) {
    std::optional<PixelRegion> region;
    for (const PixelBox& cover : covers) {
        if (!cover.Overlaps(box)) {
            continue;
        }
        if (!region) {
            region.emplace(box);
        }
        region->Subtract(cover);
    }
    return region;
}

// The fill as one path of the pieces of its rectangle in each box of the
// region: the boxes do not overlap and meet on whole pixels, and the
// rectangle's edges are where Cairo's own path of it puts them (its corner,
// then its sides added in fixed point), so every pixel gets the coverage the
// whole rectangle would give it.
void Renderer::DrawFillPieces(const DrawItem& item, const PixelRegion& region) {
    const auto fixed = [](double value) { return std::nearbyint(value * 256) / 256; };
    cairo_t* cr = cr_.get();
    cairo_save(cr);
    EnterRect(item);
    double x = 0, y = 0, width = item.rect.size.x, ignored = 0, height = item.rect.size.y;
    cairo_user_to_device(cr, &x, &y);
    cairo_user_to_device_distance(cr, &width, &ignored);
    ignored = 0;
    cairo_user_to_device_distance(cr, &ignored, &height);
    const double x0 = fixed(x), x1 = x0 + fixed(width), y0 = fixed(y), y1 = y0 + fixed(height);
    const double left = std::min(x0, x1), right = std::max(x0, x1);
    const double top = std::min(y0, y1), bottom = std::max(y0, y1);
    cairo_identity_matrix(cr);
    for (int i = 0, count = region.Count(); i < count; ++i) {
        const PixelBox box = region.At(i);
        const double pieceLeft = std::max<double>(left, box.x0);
        const double pieceTop = std::max<double>(top, box.y0);
        const double pieceRight = std::min<double>(right, box.x1);
        const double pieceBottom = std::min<double>(bottom, box.y1);
        if (pieceLeft < pieceRight && pieceTop < pieceBottom) {
            cairo_move_to(cr, pieceLeft, pieceTop);
            cairo_line_to(cr, pieceRight, pieceTop);
            cairo_line_to(cr, pieceRight, pieceBottom);
            cairo_line_to(cr, pieceLeft, pieceBottom);
            cairo_close_path(cr);
        }
    }
    const Color& c = item.parts.image->GetColor();
    cairo_set_source_rgba(cr, c.r, c.g, c.b, item.group.alpha * c.a);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A scroll view's content lands on a whole device pixel, and each item in
// it on a whole pixel from there: the content moves as one, by whole
// pixels, so a scroll can move the pixels already drawn. A layer's other
// items are placed so from its group's node: a panel sliding while it fades
// moves its layer by whole pixels, with the same pixels in it.
std::vector<Renderer::Placed> Renderer::Place(const std::vector<DrawItem>& items,
                                              std::vector<FrameDamage::Content>& contents) const {
    struct Origin {
        double x, y;
        int snappedX, snappedY;
    };
    std::unordered_map<const Node*, Origin> origins;
    std::vector<Placed> placed(items.size());
    const PixelBox surface{0, 0, width_, height_};
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        const Node* anchor = item.scrolled ? item.scrolled : item.layer;
        if (!anchor) {
            continue;
        }
        const double x = offsetX_ + scale_ * item.rect.toScreen.x0;
        const double y = offsetY_ + scale_ * item.rect.toScreen.y0;
        if (item.node == anchor) {
            const Origin origin{x, y, static_cast<int>(Whole(x)), static_cast<int>(Whole(y))};
            origins[item.node] = origin;
            // A content faded out moves no pixels worth moving.
            if (item.node == item.scrolled && item.clip && item.group.alpha > 0) {
                contents.push_back({item.node, origin.snappedX, origin.snappedY,
                                    DevicePixels(*item.clip, false).Intersect(surface),
                                    DevicePixels(*item.clip, true).Intersect(surface)});
            }
        }
        const auto it = origins.find(anchor);
        if (it == origins.end()) {
            continue;
        }
        const Origin& origin = it->second;
        const double fromX = WholeOffset(x - origin.x), fromY = WholeOffset(y - origin.y);
        placed[i] = {true, origin.snappedX + fromX, origin.snappedY + fromY, fromX, fromY};
    }
    return placed;
}

PixelBox Renderer::DevicePixels(const ScreenRect& rect, bool inner) const {
    const double left = offsetX_ + rect.x * scale_, top = offsetY_ + rect.y * scale_;
    const double right = left + rect.width * scale_, bottom = top + rect.height * scale_;
    return Pixels(left, top, right, bottom, inner);
}

PixelBox Renderer::ItemPixels(const DrawItem& item, const Placed& placed, bool inner) const {
    const ScreenRect bounds = item.rect.ScreenBounds();
    double left = offsetX_ + bounds.x * scale_, top = offsetY_ + bounds.y * scale_;
    if (placed.snapped) {
        left += placed.x - (offsetX_ + scale_ * item.rect.toScreen.x0);
        top += placed.y - (offsetY_ + scale_ * item.rect.toScreen.y0);
    }
    const double right = left + bounds.width * scale_, bottom = top + bounds.height * scale_;
    return Pixels(left, top, right, bottom, inner).Intersect(ClipPixels(item, inner));
}

// What the item's masks and the screen leave to it.
PixelBox Renderer::ClipPixels(const DrawItem& item, bool inner) const {
    const Vector2 rootSize = Screen::RootSize();
    const ScreenRect screen{0, 0, rootSize.x, rootSize.y};
    return DevicePixels(item.clip ? item.clip->Intersect(screen) : screen, inner);
}

PixelBox Renderer::LocalPixels(const DrawItem& item, const Placed& placed, double x, double y,
                               double width, double height) {
    cairo_t* cr = cr_.get();
    cairo_save(cr);
    place_ = placed;
    EnterRect(item);
    place_.reset();
    double left = std::numeric_limits<double>::max(), top = left;
    double right = std::numeric_limits<double>::lowest(), bottom = right;
    for (const auto& [cx, cy] :
         {std::pair{x, y}, {x + width, y}, {x, y + height}, {x + width, y + height}}) {
        double px = cx, py = cy;
        cairo_user_to_device(cr, &px, &py);
        left = std::min(left, px);
        right = std::max(right, px);
        top = std::min(top, py);
        bottom = std::max(bottom, py);
    }
    cairo_restore(cr);
    // Glyphs' and bars' anti-aliased edges.
    constexpr double kMargin = 2;
    return Pixels(left - kMargin, top - kMargin, right + kMargin, bottom + kMargin, false)
        .Intersect(ClipPixels(item, false));
}

PixelBox Renderer::TextPixels(const DrawItem& item, const Placed& placed) {
    const Text& text = *item.parts.text;
    if (text.GetText().empty() || item.group.alpha * text.GetColor().a <= 0) {
        return {};
    }
    PangoLayout* layout = texts_->LayoutFor(text, item.rect.size.x);
    const Vector2 origin = TextLayout::Origin(text, layout, item.rect.size);
    PangoRectangle ink;
    pango_layout_get_extents(layout, &ink, nullptr);
    const double unit = 1.0 / PANGO_SCALE;
    return LocalPixels(item, placed, origin.x + ink.x * unit, origin.y + ink.y * unit,
                       ink.width * unit, ink.height * unit);
}

// Walking from the top of the picture down, the items no opaque fill above
// them hides; an opaque fill covering the whole surface spares the clear.
// Texts are always drawn, as their ink may reach past their rectangle.
// Large upright colour fills fill only what the covers above leave of
// them, and the clear is clipped to what they leave of the surface. A
// layer's items hide only one another: its picture is its own, whatever
// lies over it.
std::vector<Renderer::Visibility> Renderer::Shown(const Frame& frame) {
    const std::vector<DrawItem>& items = frame.items;
    const Vector2 rootSize = Screen::RootSize();
    const ScreenRect screen{0, 0, rootSize.x, rootSize.y};
    std::vector<Visibility> shown(items.size());
    std::vector<PixelBox> covers;
    std::vector<PixelBox> aboveLayer;
    const auto hidden = [&](const PixelBox& box) {
        return std::any_of(covers.begin(), covers.end(),
                           [&](const PixelBox& cover) { return cover.Contains(box); });
    };
    for (size_t i = items.size(); i-- > 0;) {
        const DrawItem& item = items[i];
        if (item.layer && (i + 1 == items.size() || items[i + 1].layer != item.layer)) {
            aboveLayer = std::exchange(covers, {});
        }
        if (item.group.alpha > 0 && IsOnScreen(item, screen)) {
            const PixelBox box = ItemPixels(item, frame.placed[i], false);
            Visibility& visibility = shown[i];
            visibility.shown = item.parts.text || !hidden(box);
            if (visibility.shown && IsLargeFill(item, box)) {
                visibility.uncovered = Uncovered(box, covers);
                visibility.shown = !visibility.uncovered || !visibility.uncovered->Empty();
            }
            if (visibility.shown && IsOpaqueFill(item) && covers.size() < kMostCovers) {
                covers.push_back(ItemPixels(item, frame.placed[i], true));
            }
        }
        if (item.layer == item.node && item.node) {
            covers = std::move(aboveLayer);
        }
    }
    const PixelBox whole{0, 0, width_, height_};
    covered_ = hidden(whole);
    clearUncovered_ = covered_ ? std::nullopt : Uncovered(whole, covers);
    return shown;
}

std::vector<FrameDamage::Mark> Renderer::Marks(const Frame& frame,
                                               std::vector<std::uint64_t>& own) {
    std::vector<FrameDamage::Mark> marks;
    marks.reserve(frame.items.size() + 1);
    own.resize(frame.items.size());
    for (size_t i = 0; i < frame.items.size(); ++i) {
        marks.push_back(MarkOf(frame, i, own[i]));
    }
    if (frame.caret) {
        const Caret& caret = *frame.caret;
        const DrawItem& item = frame.items[caret.item];
        const Placed& placed = frame.placed[caret.item];
        FrameDamage::Mark mark;
        mark.look = Mix(marks[caret.item].look,
                        {caret.x, caret.y, caret.width, caret.height, caret.color.r, caret.color.g,
                         caret.color.b, caret.color.a * item.group.alpha});
        mark.box = LocalPixels(item, placed, caret.x, caret.y, caret.width, caret.height);
        marks.push_back(mark);
    }
    return marks;
}

// An item's look, and the pixels it may touch: kept from the last frame
// while its look holds, apart from its layer's alpha. In a layer, the
// layer's alpha is part of its look.
FrameDamage::Mark Renderer::MarkOf(const Frame& frame, size_t index, std::uint64_t& own) {
    const DrawItem& item = frame.items[index];
    const Placed& placed = frame.placed[index];
    FrameDamage::Mark mark;
    mark.node = item.node;
    mark.hidden = !frame.shown[index].shown;
    std::uint64_t shape = 0;
    if (placed.snapped) {
        shape = Mix(DrawList::Fingerprint(item, false), {placed.fromX, placed.fromY});
        mark.look = Mix(shape, {placed.x, placed.y});
        mark.shape = Mix(shape, {item.layerAlpha});
        mark.scrolled = item.scrolled;
    } else {
        mark.look = DrawList::Fingerprint(item);
    }
    // Within its layer, an item placed from the layer's origin looks the
    // same wherever the layer lies.
    own = placed.snapped && !item.scrolled ? shape : mark.look;
    mark.placing = mark.look;
    mark.look = item.layer ? Mix(mark.look, {item.layerAlpha}) : mark.look;
    if (item.parts.text) {
        texts_->Hold(*item.parts.text);
    }
    // A fading layer keeps its items' boxes.
    const FrameDamage::Mark* old = damage_.Previous(item.node);
    if (old && old->placing == mark.placing && !old->stale) {
        mark.box = old->box;
        mark.flat = old->flat;
        return mark;
    }
    const Vector2 rootSize = Screen::RootSize();
    const NodeParts& parts = item.parts;
    if (item.group.alpha <= 0 || !IsOnScreen(item, {0, 0, rootSize.x, rootSize.y}) ||
        (parts.mask && !parts.mask->ShowMaskGraphic())) {
        return mark;
    }
    if (parts.text) {
        mark.box = TextPixels(item, placed);
    } else if (parts.image || parts.painted) {
        mark.box = ItemPixels(item, placed, false);
    }
    if (IsFlatFill(item)) {
        mark.flat = ItemPixels(item, placed, true);
    }
    return mark;
}

// Each run of items sharing a layer: the pixels they touch, and a
// signature of their looks within it, their order and which show.
std::vector<Renderer::Layer> Renderer::Layers(const Frame& frame,
                                              const std::vector<std::uint64_t>& own) const {
    std::vector<Layer> layers;
    const std::vector<DrawItem>& items = frame.items;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].layer || (!layers.empty() && i < layers.back().end)) {
            continue;
        }
        Layer layer{i, i, items[i].layerAlpha};
        std::optional<PixelBox> box;
        std::uint64_t signature = 0;
        for (; layer.end < items.size() && items[layer.end].layer == items[i].layer; ++layer.end) {
            const FrameDamage::Mark& mark = frame.marks[layer.end];
            signature = Mix(signature, {std::bit_cast<double>(own[layer.end]),
                                        static_cast<double>(mark.hidden)});
            if (mark.hidden || mark.box.Empty()) {
                continue;
            }
            box = box ? PixelBox{std::min(box->x0, mark.box.x0), std::min(box->y0, mark.box.y0),
                                 std::max(box->x1, mark.box.x1), std::max(box->y1, mark.box.y1)}
                      : mark.box;
        }
        layer.box = box ? box->Intersect({0, 0, width_, height_}) : PixelBox{};
        // Where the group's origin lies in the box too: a box the surface
        // cuts on both sides stays put while the group under it moves.
        const Placed& origin = frame.placed[i];
        layer.signature = Mix(signature, {static_cast<double>(layer.end - layer.begin),
                                          origin.x - layer.box.x0, origin.y - layer.box.y0});
        layers.push_back(layer);
    }
    return layers;
}

void Renderer::EnterRect(const DrawItem& item) {
    cairo_t* cr = cr_.get();
    cairo_identity_matrix(cr);
    cairo_translate(cr, offsetX_, offsetY_);
    cairo_scale(cr, scale_, scale_);
    if (item.clip) {
        cairo_rectangle(cr, item.clip->x, item.clip->y, item.clip->width, item.clip->height);
        cairo_clip(cr);
    }
    const Affine2D& m = item.rect.toScreen;
    const cairo_matrix_t toScreen{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
    cairo_transform(cr, &toScreen);
    if (place_ && place_->snapped) {
        cairo_matrix_t placed;
        cairo_get_matrix(cr, &placed);
        placed.x0 = place_->x;
        placed.y0 = place_->y;
        cairo_set_matrix(cr, &placed);
    }
    const Vector2 min = item.rect.LocalMin();
    cairo_translate(cr, min.x, min.y + item.rect.size.y);
    cairo_scale(cr, 1, -1);
}

void Renderer::DrawItemGraphics(const DrawItem& item) {
    const NodeParts& parts = item.parts;
    if (parts.mask && !parts.mask->ShowMaskGraphic()) {
        return;
    }
    if (parts.image) {
        DrawImage(*parts.image, item, item.group.alpha * parts.image->GetColor().a);
    }
    if (parts.text) {
        DrawText(*parts.text, item, item.group.alpha * parts.text->GetColor().a);
    }
    if (parts.painted) {
        DrawPainted(*parts.painted, item, item.group.alpha * parts.painted->GetColor().a);
    }
}

void Renderer::DrawPainted(PaintedGraphic& painted, const DrawItem& item, float alpha) {
    if (alpha <= 0 || item.rect.size.x <= 0 || item.rect.size.y <= 0) {
        return;
    }
    cairo_t* cr = cr_.get();
    cairo_save(cr);
    EnterRect(item);
    cairo_rectangle(cr, 0, 0, item.rect.size.x, item.rect.size.y);
    cairo_clip(cr);
    painted.Paint(cr, item.rect.size.x, item.rect.size.y, alpha, sprites_);
    cairo_restore(cr);
}

void Renderer::DrawImage(const Image& image, const DrawItem& item, float alpha) {
    if (alpha <= 0 || item.rect.size.x <= 0 || item.rect.size.y <= 0) {
        return;
    }
    cairo_t* cr = cr_.get();
    cairo_save(cr);
    EnterRect(item);
    const double w = item.rect.size.x, h = item.rect.size.y;
    const auto& sprite = image.GetSprite();
    if (!sprite) {
        const Color& c = image.GetColor();
        cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
    } else if (image.PreserveAspect() && sprite->width > 0 && sprite->height > 0) {
        const double fit = std::min(w / sprite->width, h / sprite->height);
        const double fw = sprite->width * fit, fh = sprite->height * fit;
        cairo_translate(cr, (w - fw) / 2, (h - fh) / 2);
        DrawSprite(image, fw, fh, alpha);
    } else {
        DrawSprite(image, w, h, alpha);
    }
    cairo_restore(cr);
}

void Renderer::DrawSprite(const Image& image, double width, double height, float alpha) {
    cairo_t* cr = cr_.get();
    // The sprite stays within its rectangle, whatever its artwork holds.
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_clip(cr);
    sprites_.Draw(cr, image.GetSprite()->path, width, height, image.GetColor(), alpha);
}

void Renderer::DrawText(const Text& text, const DrawItem& item, float alpha) {
    if (alpha <= 0 || text.GetText().empty()) {
        return;
    }
    cairo_t* cr = cr_.get();
    cairo_save(cr);
    EnterRect(item);
    const float width = item.rect.size.x;
    // Not updated to the drawing's transform: Pango would shape the text
    // again for every new position, and with unhinted metrics the layout is
    // the same at every scale.
    PangoLayout* layout = texts_->LayoutFor(text, width);
    const Color& c = text.GetColor();
    const Vector2 origin = TextLayout::Origin(text, layout, item.rect.size);
    const double x = origin.x, y = origin.y;
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_move_to(cr, x, y);
    if (alpha >= 1) {
        pango_cairo_show_layout(cr, layout);
    } else {
        // Spans with a colour of their own set the source: a translucent
        // text is drawn whole, then laid on at its alpha, through a group
        // no larger than the text.
        PangoRectangle ink;
        pango_layout_get_extents(layout, &ink, nullptr);
        const double unit = 1.0 / PANGO_SCALE;
        cairo_rectangle(cr, x + ink.x * unit, y + ink.y * unit, ink.width * unit,
                        ink.height * unit);
        cairo_clip(cr);
        cairo_push_group(cr);
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        cairo_move_to(cr, x, y);
        pango_cairo_show_layout(cr, layout);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

// A thin bar in the text's colour before the character at the caret of the
// focused field, drawn over everything else.
std::optional<Renderer::Caret> Renderer::FindCaret(const std::vector<DrawItem>& items) {
    const InputField* field = nullptr;
    for (const DrawItem& item : items) {
        if (item.parts.inputField && item.parts.inputField->IsFocused()) {
            field = item.parts.inputField;
        }
    }
    const Text* text = field ? field->textComponent : nullptr;
    const auto it = std::find_if(items.begin(), items.end(), [&](const DrawItem& item) {
        return text && item.node == &text->GetNode();
    });
    if (it == items.end() || it->group.alpha <= 0 || !text->IsEnabled()) {
        return std::nullopt;
    }
    PangoLayout* layout = texts_->LayoutFor(*text, it->rect.size.x);
    const char* shown = pango_layout_get_text(layout);
    const char* at = shown;
    for (int i = 0; i < field->CaretPosition() && *at; ++i) {
        at = g_utf8_next_char(at);
    }
    PangoRectangle bar;
    pango_layout_get_cursor_pos(layout, static_cast<int>(at - shown), &bar, nullptr);
    const Vector2 origin = TextLayout::Origin(*text, layout, it->rect.size);
    const double unit = 1.0 / PANGO_SCALE;
    const double width = std::max(2.0, text->FontSize() / 12.0);
    Color color = text->GetColor();
    color.a *= it->group.alpha * it->layerAlpha;
    return Caret{static_cast<size_t>(it - items.begin()),
                 origin.x + bar.x * unit - width / 2,
                 origin.y + bar.y * unit,
                 width,
                 bar.height * unit,
                 color};
}

void Renderer::DrawCaret(const DrawItem& item, const Caret& caret) {
    cairo_t* cr = cr_.get();
    cairo_save(cr);
    EnterRect(item);
    const Color& c = caret.color;
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_rectangle(cr, caret.x, caret.y, caret.width, caret.height);
    cairo_fill(cr);
    cairo_restore(cr);
}

FrameImage Renderer::CaptureFrame() const {
    cairo_surface_flush(surface_.get());
    return FrameImage::FromXrgb(width_, height_, cairo_image_surface_get_data(surface_.get()),
                                cairo_image_surface_get_stride(surface_.get()));
}

void Renderer::CopyCurrentFrame(Scene& scene, std::vector<std::uint32_t>& pixels) {
    copiesThatDrew_ += RenderIfChanged(scene) ? 1 : 0;
    cairo_surface_flush(surface_.get());
    const unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    pixels.resize(static_cast<size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y) {
        std::memcpy(pixels.data() + static_cast<size_t>(y) * width_,
                    data + static_cast<ptrdiff_t>(y) * stride, static_cast<size_t>(width_) * 4);
    }
}

}  // namespace halden::engine

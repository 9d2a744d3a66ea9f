// Drawing the scene into a Cairo surface, and capturing it.
#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/DrawList.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/LayoutRebuilder.h"
#include "engine/Mask.h"
#include "engine/Node.h"
#include "engine/PaintedGraphic.h"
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

ScreenRect Visible(const DrawItem& item, const ScreenRect& screen) {
    const ScreenRect visible = item.clip ? item.clip->Intersect(screen) : screen;
    return item.rect.ScreenBounds().Intersect(visible);
}

// A rectangle of one opaque colour, upright, in full: nothing under it shows.
bool IsOpaqueFill(const DrawItem& item) {
    const Image* image = item.parts.image;
    const Affine2D& m = item.rect.toScreen;
    return image && !image->GetSprite() && image->GetColor().a >= 1 && item.group.alpha >= 1 &&
           !(item.parts.mask && !item.parts.mask->ShowMaskGraphic()) && m.xy == 0 && m.yx == 0;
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
    drawn_.reset();
    UpdateScale();
    surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_));
    cr_.reset(cairo_create(surface_.get()));
    texts_.reset();
    pango_.reset(pango_cairo_create_context(cr_.get()));
    TextLayout::Configure(pango_.get());
    texts_ = std::make_unique<DrawnTextCache>(pango_.get());
}

void Renderer::Render(Scene& scene) {
    LayoutRebuilder::ForceRebuildLayoutImmediate(scene.Root());
    Draw(DrawList::Build(scene.Root()));
}

bool Renderer::RenderIfChanged(Scene& scene) {
    LayoutRebuilder::ForceRebuildLayoutImmediate(scene.Root());
    const std::vector<DrawItem> items = DrawList::Build(scene.Root());
    const Drawn drawn{DrawList::Fingerprint(items), Screen::RootSize()};
    if (drawn_ == drawn) {
        return false;
    }
    Draw(items);
    // A picture drawn scaled while its size changed is drawn sharp at the
    // next frame, though nothing else changes.
    drawn_ = sprites_.DrewStandIn() ? std::nullopt : std::optional(drawn);
    return true;
}

void Renderer::UpdateScale() {
    const Vector2 rootSize = Screen::RootSize();
    scale_ = std::min(width_ / double{rootSize.x}, height_ / double{rootSize.y});
    offsetX_ = (width_ - rootSize.x * scale_) / 2;
    offsetY_ = (height_ - rootSize.y * scale_) / 2;
}

Vector2 Renderer::SurfaceToScreen(Vector2 pixel) const {
    return {static_cast<float>((pixel.x - offsetX_) / scale_),
            static_cast<float>((pixel.y - offsetY_) / scale_)};
}

void Renderer::Draw(const std::vector<DrawItem>& items) {
    cairo_t* cr = cr_.get();
    UpdateScale();
    const Vector2 rootSize = Screen::RootSize();
    cairo_identity_matrix(cr);
    cairo_reset_clip(cr);
    sprites_.BeginFrame();
    const ScreenRect screen{0, 0, rootSize.x, rootSize.y};
    const std::vector<Visibility> shown = Shown(items, screen);
    if (!covered_) {
        cairo_save(cr);
        if (clearUncovered_) {
            ClipTo(*clearUncovered_);
        }
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgb(cr, clearColor_.r, clearColor_.g, clearColor_.b);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    for (size_t i = 0; i < items.size(); ++i) {
        if (!shown[i].shown) {
            continue;
        }
        if (shown[i].uncovered) {
            DrawFillPieces(items[i], *shown[i].uncovered);
        } else {
            DrawItemGraphics(items[i]);
        }
    }
    DrawCaret(items);
    texts_->Sweep();
    cairo_surface_flush(surface_.get());
}

Renderer::RegionPtr Renderer::Uncovered(const PixelBox& box, const std::vector<PixelBox>& covers) {
    RegionPtr region{nullptr, cairo_region_destroy};
    for (const PixelBox& cover : covers) {
        if (!cover.Overlaps(box)) {
            continue;
        }
        if (!region) {
            const cairo_rectangle_int_t whole{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
            region.reset(cairo_region_create_rectangle(&whole));
        }
        const cairo_rectangle_int_t hidden{cover.x0, cover.y0, cover.x1 - cover.x0,
                                           cover.y1 - cover.y0};
        cairo_region_subtract_rectangle(region.get(), &hidden);
    }
    return region;
}

// The fill as one path of the pieces of its rectangle in each box of the
// region: the boxes do not overlap and meet on whole pixels, and the
// rectangle's edges are where Cairo's own path of it puts them (its corner,
// then its sides added in fixed point), so every pixel gets the coverage the
// whole rectangle would give it.
void Renderer::DrawFillPieces(const DrawItem& item, const cairo_region_t& region) {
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
    for (int i = 0, count = cairo_region_num_rectangles(&region); i < count; ++i) {
        cairo_rectangle_int_t box;
        cairo_region_get_rectangle(&region, i, &box);
        const double pieceLeft = std::max<double>(left, box.x);
        const double pieceTop = std::max<double>(top, box.y);
        const double pieceRight = std::min<double>(right, box.x + box.width);
        const double pieceBottom = std::min<double>(bottom, box.y + box.height);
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

void Renderer::ClipTo(const cairo_region_t& region) {
    cairo_t* cr = cr_.get();
    cairo_identity_matrix(cr);
    for (int i = 0, count = cairo_region_num_rectangles(&region); i < count; ++i) {
        cairo_rectangle_int_t box;
        cairo_region_get_rectangle(&region, i, &box);
        cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    }
    cairo_clip(cr);
}

PixelBox Renderer::DevicePixels(const ScreenRect& rect, bool inner) const {
    const double left = offsetX_ + rect.x * scale_, top = offsetY_ + rect.y * scale_;
    const double right = left + rect.width * scale_, bottom = top + rect.height * scale_;
    if (inner) {
        return {static_cast<int>(std::ceil(left)), static_cast<int>(std::ceil(top)),
                static_cast<int>(std::floor(right)), static_cast<int>(std::floor(bottom))};
    }
    return {static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
            static_cast<int>(std::ceil(right)), static_cast<int>(std::ceil(bottom))};
}

// Walking from the top of the picture down, the items no opaque fill above
// them hides; an opaque fill covering the whole surface spares the clear.
// Texts are always drawn, as their ink may reach past their rectangle.
// Large upright colour fills fill only what the covers above leave of
// them, and the clear is clipped to what they leave of the surface.
std::vector<Renderer::Visibility> Renderer::Shown(const std::vector<DrawItem>& items,
                                                  const ScreenRect& screen) {
    std::vector<Visibility> shown(items.size());
    std::vector<PixelBox> covers;
    const auto hidden = [&](const PixelBox& box) {
        return std::any_of(covers.begin(), covers.end(),
                           [&](const PixelBox& cover) { return cover.Contains(box); });
    };
    for (size_t i = items.size(); i-- > 0;) {
        const DrawItem& item = items[i];
        if (item.group.alpha <= 0 || !IsOnScreen(item, screen)) {
            continue;
        }
        const PixelBox box = DevicePixels(Visible(item, screen), false);
        Visibility& visibility = shown[i];
        visibility.shown = item.parts.text || !hidden(box);
        if (visibility.shown && IsLargeFill(item, box)) {
            visibility.uncovered = Uncovered(box, covers);
            visibility.shown =
                !visibility.uncovered || !cairo_region_is_empty(visibility.uncovered.get());
        }
        if (visibility.shown && IsOpaqueFill(item) && covers.size() < kMostCovers) {
            covers.push_back(DevicePixels(Visible(item, screen), true));
        }
    }
    const PixelBox whole{0, 0, width_, height_};
    covered_ = hidden(whole);
    clearUncovered_ =
        covered_ ? RegionPtr{nullptr, cairo_region_destroy} : Uncovered(whole, covers);
    return shown;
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
void Renderer::DrawCaret(const std::vector<DrawItem>& items) {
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
        return;
    }
    PangoLayout* layout = texts_->LayoutFor(*text, it->rect.size.x);
    const char* shown = pango_layout_get_text(layout);
    const char* at = shown;
    for (int i = 0; i < field->CaretPosition() && *at; ++i) {
        at = g_utf8_next_char(at);
    }
    PangoRectangle caret;
    pango_layout_get_cursor_pos(layout, static_cast<int>(at - shown), &caret, nullptr);
    cairo_t* cr = cr_.get();
    cairo_save(cr);
    EnterRect(*it);
    const Vector2 origin = TextLayout::Origin(*text, layout, it->rect.size);
    const double unit = 1.0 / PANGO_SCALE;
    const double width = std::max(2.0, text->FontSize() / 12.0);
    const Color& c = text->GetColor();
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * it->group.alpha);
    cairo_rectangle(cr, origin.x + caret.x * unit - width / 2, origin.y + caret.y * unit, width,
                    caret.height * unit);
    cairo_fill(cr);
    cairo_restore(cr);
}

FrameImage Renderer::CaptureFrame() const {
    cairo_surface_flush(surface_.get());
    const unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    std::vector<std::uint8_t> rgb(static_cast<size_t>(width_) * height_ * 3);
    std::uint8_t* out = rgb.data();
    for (int y = 0; y < height_; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width_; ++x) {
            *out++ = static_cast<std::uint8_t>(row[x] >> 16);
            *out++ = static_cast<std::uint8_t>(row[x] >> 8);
            *out++ = static_cast<std::uint8_t>(row[x]);
        }
    }
    return FrameImage(width_, height_, std::move(rgb));
}

}  // namespace halden::engine

// The accessibility check of the drawn screen and its audit event.
#include "app/ScreenAudit.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/EventStream.h"
#include "app/TypeName.h"
#include "data/json/JsonWriter.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/DrawList.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/LayoutRebuilder.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SpriteCache.h"
#include "engine/Text.h"
#include "platform/Assets.h"
#include "shell/Footer.h"
#include "shell/MenuManager.h"

namespace halden {

namespace {

// Half a unit of slack, so a rectangle rounded by the layout is not "too small".
constexpr float kSlack = 0.5f;
constexpr float kCoverAlpha = 0.5f;

double Linear(float channel) {
    const double c = channel;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const engine::Color& color) {
    return 0.2126 * Linear(color.r) + 0.7152 * Linear(color.g) + 0.0722 * Linear(color.b);
}

engine::Color Over(const engine::Color& top, float alpha, const engine::Color& below) {
    auto mix = [alpha](float a, float b) { return a * alpha + b * (1 - alpha); };
    return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 1};
}

bool Shown(const engine::DrawItem& item) {
    const engine::ScreenRect rect = item.rect.ScreenBounds();
    const engine::ScreenRect seen = item.clip ? item.clip->Intersect(rect) : rect;
    const bool clippedAway = seen.width <= 0 || seen.height <= 0;
    return item.group.alpha > 0 && rect.width > 0 && rect.height > 0 && !clippedAway;
}

bool Overlaps(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// The control's rectangle grown, about its centre, to the minimum on each side.
engine::ScreenRect TouchArea(const engine::ScreenRect& rect) {
    const float width = std::max(rect.width, ScreenAudit::kMinTarget);
    const float height = std::max(rect.height, ScreenAudit::kMinTarget);
    const engine::Vector2 centre = rect.Center();
    return {centre.x - width / 2, centre.y - height / 2, width, height};
}

double Rounded(double value) {
    return std::round(value * 100) / 100;
}

}  // namespace

ScreenAudit::Result ScreenAudit::Audit(const std::vector<engine::DrawItem>& items) {
    Result result;
    engine::SpriteCache sprites;
    sprites.SetAssetRoot(platform::Assets::Folder());
    for (size_t index = LastCover(items); index < items.size(); ++index) {
        if (!Shown(items[index])) {
            continue;
        }
        CheckContrast(items, index, sprites, result);
        CheckTarget(items, index, result);
        CheckCut(items[index], result.failures);
    }
    return result;
}

std::vector<ScreenAudit::Failure> ScreenAudit::Check(const std::vector<engine::DrawItem>& items) {
    return Audit(items).failures;
}

double ScreenAudit::Contrast(const engine::Color& a, const engine::Color& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string ScreenAudit::EventLine(engine::Scene& scene) {
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(scene.Root());
    json::JsonWriter writer;
    writer.BeginObject();
    writer.Key("t");
    writer.Float(EventStream::Seconds(scene.Time()));
    writer.Key("kind");
    writer.String("audit");
    writer.Key("screen");
    writer.String(ScreenClass(scene));
    const Result result = Audit(engine::DrawList::Build(scene.Root()));
    writer.Key("failures");
    writer.BeginArray();
    for (const Failure& failure : result.failures) {
        WriteFailure(writer, failure);
    }
    writer.EndArray();
    writer.Key("worst");
    writer.BeginArray();
    for (const Failure* worst : {&result.worstContrast, &result.smallestTarget}) {
        if (!worst->path.empty()) {
            WriteFailure(writer, *worst);
        }
    }
    writer.EndArray();
    writer.EndObject();
    return writer.Take();
}

void ScreenAudit::WriteFailure(json::JsonWriter& writer, const Failure& failure) {
    writer.BeginObject();
    writer.Key("path");
    writer.String(failure.path);
    writer.Key("check");
    writer.String(failure.check);
    writer.Key("value");
    writer.Float(Rounded(failure.value));
    writer.EndObject();
}

void ScreenAudit::CheckContrast(const std::vector<engine::DrawItem>& items, size_t index,
                                engine::SpriteCache& sprites, Result& result) {
    const engine::DrawItem& item = items[index];
    const auto* text = item.node->GetComponent<engine::Text>();
    if (!text || text->PlainText().empty() || InFadedFooterTab(item)) {
        return;
    }
    const engine::Color behind = BehindOf(items, index, sprites);
    const engine::Color& own = text->GetColor();
    const double ratio = Contrast(Over(own, own.a * item.group.alpha, behind), behind);
    const bool bold =
        text->Style() == engine::FontStyle::Bold || text->Style() == engine::FontStyle::BoldItalic;
    const bool large =
        text->FontSize() >= kLargeSize || (bold && text->FontSize() >= kLargeBoldSize);
    const double limit = large ? kMinLargeContrast : kMinContrast;
    Failure& worst = result.worstContrast;
    if (worst.path.empty() || ratio / limit < worst.value / worst.limit) {
        worst = {item.node->Path(), "contrast", ratio, limit};
    }
    if (ratio < limit) {
        result.failures.push_back({item.node->Path(), "contrast", ratio, limit});
    }
}

// A control smaller than the minimum passes when the minimum square around
// its centre meets no other control's touch area, so each finger lands on
// its own control.
void ScreenAudit::CheckTarget(const std::vector<engine::DrawItem>& items, size_t index,
                              Result& result) {
    const engine::DrawItem& item = items[index];
    if (!IsTarget(item)) {
        return;
    }
    const engine::ScreenRect rect = item.rect.ScreenBounds();
    const float side = std::min(rect.width, rect.height);
    Failure& smallest = result.smallestTarget;
    if (smallest.path.empty() || side < smallest.value) {
        smallest = {item.node->Path(), "target", side, kMinTarget};
    }
    if (side + kSlack >= kMinTarget) {
        return;
    }
    const engine::ScreenRect reach = TouchArea(rect);
    for (size_t other = 0; other < items.size(); ++other) {
        if (other != index && IsTarget(items[other]) && Shown(items[other]) &&
            Overlaps(reach, TouchArea(items[other].rect.ScreenBounds()))) {
            result.failures.push_back({item.node->Path(), "target", side, kMinTarget});
            return;
        }
    }
}

// A wrapping text must fit its height, a single line its width.
void ScreenAudit::CheckCut(const engine::DrawItem& item, std::vector<Failure>& failures) {
    const auto* text = item.node->GetComponent<engine::Text>();
    if (!text || text->PlainText().empty()) {
        return;
    }
    const engine::ScreenRect rect = item.rect.ScreenBounds();
    const bool wraps = text->Wrap() == engine::TextWrap::Wrap;
    const engine::Vector2 needed = text->Measure(wraps ? rect.width : -1);
    const float over = wraps ? needed.y - rect.height : needed.x - rect.width;
    if (over > kSlack) {
        failures.push_back({item.node->Path(), "cut", over, 0});
    }
}

// What lies under the centre of the text's visible part (a list's edge may
// clip it): the images drawn before it, each over the last, on the window's
// black. A plain image counts as its colour, a picture as the pixel it draws
// there.
engine::Color ScreenAudit::BehindOf(const std::vector<engine::DrawItem>& items, size_t index,
                                    engine::SpriteCache& sprites) {
    const engine::DrawItem& text = items[index];
    const engine::ScreenRect bounds = text.rect.ScreenBounds();
    const engine::Vector2 centre = (text.clip ? text.clip->Intersect(bounds) : bounds).Center();
    engine::Color behind = engine::Color::Black();
    for (size_t below = 0; below < index; ++below) {
        const engine::DrawItem& item = items[below];
        const auto* image = item.node->GetComponent<engine::Image>();
        if (!image || !image->IsEnabled() || !item.IsVisibleAt(centre)) {
            continue;
        }
        const engine::Color& color = image->GetColor();
        behind = image->GetSprite() ? PictureOver(item, *image, centre, behind, sprites)
                                    : Over(color, color.a * item.group.alpha, behind);
    }
    return behind;
}

// The picture drawn as the renderer draws it (its tint, its proportions kept
// or not), one pixel at the point, over what lies below it.
engine::Color ScreenAudit::PictureOver(const engine::DrawItem& item, const engine::Image& image,
                                       engine::Vector2 point, const engine::Color& below,
                                       engine::SpriteCache& sprites) {
    engine::Vector2 local;
    if (!item.rect.ScreenToLocal(point, local)) {
        return below;
    }
    const engine::Vector2 min = item.rect.LocalMin();
    double x = local.x - min.x, y = min.y + item.rect.size.y - local.y;
    double width = item.rect.size.x, height = item.rect.size.y;
    const engine::Sprite& sprite = *image.GetSprite();
    if (image.PreserveAspect() && sprite.width > 0 && sprite.height > 0) {
        const double fit = std::min(width / sprite.width, height / sprite.height);
        x -= (width - sprite.width * fit) / 2;
        y -= (height - sprite.height * fit) / 2;
        width = sprite.width * fit;
        height = sprite.height * fit;
    }
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return below;
    }
    cairo_surface_t* pixel = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(pixel);
    cairo_translate(cr, -x, -y);
    sprites.Draw(cr, sprite.path, width, height, image.GetColor(), item.group.alpha);
    cairo_destroy(cr);
    cairo_surface_flush(pixel);
    // Premultiplied, in the machine's byte order.
    const std::uint32_t argb =
        *reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(pixel));
    cairo_surface_destroy(pixel);
    const auto channel = [argb](int shift) {
        return static_cast<float>((argb >> shift) & 0xff) / 255;
    };
    const float alpha = channel(24);
    return {channel(16) + (1 - alpha) * below.r, channel(8) + (1 - alpha) * below.g,
            channel(0) + (1 - alpha) * below.b, 1};
}

// The first item is the first canvas, as large as the window. A picture over
// all of it, at least half opaque (a screen's page, a pop-up's veil), hides
// what is drawn before it: that is neither read nor touched while covered.
size_t ScreenAudit::LastCover(const std::vector<engine::DrawItem>& items) {
    if (items.empty()) {
        return 0;
    }
    const engine::ScreenRect window = items.front().rect.ScreenBounds();
    size_t last = 0;
    for (size_t index = 1; index < items.size(); ++index) {
        const engine::DrawItem& item = items[index];
        const auto* image = item.node->GetComponent<engine::Image>();
        const engine::ScreenRect rect = item.rect.ScreenBounds();
        const bool covers = rect.x <= window.x + kSlack && rect.y <= window.y + kSlack &&
                            rect.x + rect.width + kSlack >= window.x + window.width &&
                            rect.y + rect.height + kSlack >= window.y + window.height;
        if (covers && image && image->IsEnabled() && Shown(item) &&
            image->GetColor().a * item.group.alpha >= kCoverAlpha) {
            last = index;
        }
    }
    return last;
}

bool ScreenAudit::IsTarget(const engine::DrawItem& item) {
    const auto* button = item.node->GetComponent<engine::Button>();
    const auto* field = item.node->GetComponent<engine::InputField>();
    const bool own = button ? button->Interactable() : field && field->Interactable();
    return own && item.group.interactable && item.group.alpha > 0;
}

// Accepted: the tabs of the footer that are not the current screen's show
// their faded face on purpose, the lit face of the current tab covering it.
// A faded face sits straight under its tab; the lit one under a group that
// fades it in.
bool ScreenAudit::InFadedFooterTab(const engine::DrawItem& item) {
    for (const engine::Node* node = item.node; node; node = node->Parent()) {
        if (node->GetComponent<Footer>()) {
            return true;
        }
        if (node->GetComponent<engine::CanvasGroup>()) {
            return false;
        }
    }
    return false;
}

std::string ScreenAudit::ScreenClass(engine::Scene& scene) {
    std::string screen;
    if (const auto* manager = scene.Root().GetComponentInChildren<MenuManager>(true)) {
        for (const Menu* menu : manager->menuStack) {
            if (menu->GetNode().ActiveInHierarchy()) {
                screen = TypeName::Of(*menu);
            }
        }
    }
    return screen;
}

}  // namespace halden

// The accessibility check of the drawn screen and its audit event.
#include "app/ScreenAudit.h"

#include <algorithm>
#include <cmath>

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
#include "engine/Text.h"
#include "shell/Footer.h"
#include "shell/MenuManager.h"

namespace halden {

namespace {

// Half a unit of slack, so a rectangle rounded by the layout is not "too small".
constexpr float kSlack = 0.5f;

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
    const bool clippedAway = item.clip && item.clip->Intersect(rect).width <= 0;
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

std::vector<ScreenAudit::Failure> ScreenAudit::Check(const std::vector<engine::DrawItem>& items) {
    std::vector<Failure> failures;
    for (size_t index = 0; index < items.size(); ++index) {
        if (!Shown(items[index])) {
            continue;
        }
        CheckContrast(items, index, failures);
        CheckTarget(items, index, failures);
        CheckCut(items[index], failures);
    }
    return failures;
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
    writer.Key("failures");
    writer.BeginArray();
    for (const Failure& failure : Check(engine::DrawList::Build(scene.Root()))) {
        writer.BeginObject();
        writer.Key("path");
        writer.String(failure.path);
        writer.Key("check");
        writer.String(failure.check);
        writer.Key("value");
        writer.Float(Rounded(failure.value));
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    return writer.Take();
}

void ScreenAudit::CheckContrast(const std::vector<engine::DrawItem>& items, size_t index,
                                std::vector<Failure>& failures) {
    const engine::DrawItem& item = items[index];
    const auto* text = item.node->GetComponent<engine::Text>();
    if (!text || text->PlainText().empty() || InFadedFooterTab(item)) {
        return;
    }
    const engine::Color behind = BehindOf(items, index);
    const engine::Color& own = text->GetColor();
    const double ratio = Contrast(Over(own, own.a * item.group.alpha, behind), behind);
    const bool bold =
        text->Style() == engine::FontStyle::Bold || text->Style() == engine::FontStyle::BoldItalic;
    const bool large =
        text->FontSize() >= kLargeSize || (bold && text->FontSize() >= kLargeBoldSize);
    if (ratio < (large ? kMinLargeContrast : kMinContrast)) {
        failures.push_back({item.node->Path(), "contrast", ratio});
    }
}

// A control smaller than the minimum passes when the minimum square around
// its centre meets no other control's touch area, so each finger lands on
// its own control.
void ScreenAudit::CheckTarget(const std::vector<engine::DrawItem>& items, size_t index,
                              std::vector<Failure>& failures) {
    const engine::DrawItem& item = items[index];
    if (!IsTarget(item)) {
        return;
    }
    const engine::ScreenRect rect = item.rect.ScreenBounds();
    const float side = std::min(rect.width, rect.height);
    if (side + kSlack >= kMinTarget) {
        return;
    }
    const engine::ScreenRect reach = TouchArea(rect);
    for (size_t other = 0; other < items.size(); ++other) {
        if (other != index && IsTarget(items[other]) && Shown(items[other]) &&
            Overlaps(reach, TouchArea(items[other].rect.ScreenBounds()))) {
            failures.push_back({item.node->Path(), "target", side});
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
        failures.push_back({item.node->Path(), "cut", over});
    }
}

// What lies under the centre of the text's visible part (a list's edge may
// clip it): the images drawn before it, each over the last, on the window's
// black. An image with a sprite counts as its tint.
engine::Color ScreenAudit::BehindOf(const std::vector<engine::DrawItem>& items, size_t index) {
    const engine::DrawItem& text = items[index];
    const engine::ScreenRect bounds = text.rect.ScreenBounds();
    const engine::Vector2 centre = (text.clip ? text.clip->Intersect(bounds) : bounds).Center();
    engine::Color behind = engine::Color::Black();
    for (size_t below = 0; below < index; ++below) {
        const engine::DrawItem& item = items[below];
        const auto* image = item.node->GetComponent<engine::Image>();
        if (image && image->IsEnabled() && item.IsVisibleAt(centre)) {
            const engine::Color& color = image->GetColor();
            behind = Over(color, color.a * item.group.alpha, behind);
        }
    }
    return behind;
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

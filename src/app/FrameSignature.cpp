/*
 * Folds a frame's draw items, in their order, into one running hash: the number of items, then for
 * each its node, placement, group alpha and clip, and the colours, texts and sprites of the node's
 * graphics. Of walks the items and the private helpers update its seed in place. Node addresses
 * take part, so signatures can be compared within one run of the program but not between runs.
 */
#include "app/FrameSignature.h"

#include <functional>
#include <string>

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"

namespace halden {

std::size_t FrameSignature::Of(const std::vector<engine::DrawItem>& items) {
    std::size_t seed = items.size();
    for (const engine::DrawItem& item : items) {
        Mix(seed, std::hash<const void*>{}(item.node));
        const engine::Affine2D& m = item.rect.toScreen;
        MixFloats(seed, {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0, item.rect.size.x, item.rect.size.y,
                         item.rect.pivot.x, item.rect.pivot.y, item.group.alpha});
        if (item.clip) {
            MixFloats(seed, {item.clip->x, item.clip->y, item.clip->width, item.clip->height});
        }
        MixGraphics(seed, *item.node);
    }
    return seed;
}

// The old seed goes in shifted as well as whole, so the order in which values are mixed counts,
// not just which values they are.
void FrameSignature::Mix(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

void FrameSignature::MixFloats(std::size_t& seed, std::initializer_list<float> values) {
    for (const float value : values) {
        Mix(seed, std::hash<float>{}(value));
    }
}

void FrameSignature::MixGraphics(std::size_t& seed, const engine::Node& node) {
    for (const auto& component : node.Components()) {
        const auto* graphic = dynamic_cast<const engine::Graphic*>(component.get());
        if (!graphic) {
            continue;
        }
        const engine::Color& c = graphic->GetColor();
        // The enabled flag goes in as a number, so switching a graphic on or off changes the
        // signature even when its colour stays.
        MixFloats(seed, {c.r, c.g, c.b, c.a, graphic->IsEnabled() ? 1.0f : 0.0f});
        if (const auto* text = dynamic_cast<const engine::Text*>(graphic)) {
            Mix(seed, std::hash<std::string>{}(text->GetText()));
            Mix(seed, static_cast<std::size_t>(text->FontSize()));
        } else if (const auto* image = dynamic_cast<const engine::Image*>(graphic)) {
            Mix(seed, image->GetSprite() ? std::hash<std::string>{}(image->GetSprite()->path) : 0);
        }
    }
}

}  // namespace halden

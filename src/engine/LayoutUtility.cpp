#include "engine/LayoutUtility.h"

#include <algorithm>

#include "engine/Image.h"
#include "engine/LayoutElement.h"
#include "engine/LayoutGroup.h"
#include "engine/Node.h"
#include "engine/Text.h"

namespace halden::engine {

namespace {

enum class Property { Min, Preferred, Flexible };

float GroupAnswer(const LayoutGroup& group, Property property, int axis) {
    switch (property) {
        case Property::Min:
            return group.TotalMinSize(axis);
        case Property::Preferred:
            return group.TotalPreferredSize(axis);
        case Property::Flexible:
            return group.TotalFlexibleSize(axis);
    }
    return -1;
}

// A text or an image: no minimum, its content's size preferred (measured
// only when asked), no flexibility.
template <class Measure>
float ContentAnswer(Property property, Measure contentSize) {
    if (property == Property::Flexible) {
        return -1;
    }
    return property == Property::Min ? 0 : contentSize();
}

// What one component of the node answers, negative for no answer.
float Answer(const Component& component, Property property, int axis, Vector2 size) {
    if (const auto* group = dynamic_cast<const LayoutGroup*>(&component)) {
        return GroupAnswer(*group, property, axis);
    }
    if (const auto* text = dynamic_cast<const Text*>(&component)) {
        return ContentAnswer(
            property, [&] { return axis == 0 ? text->Measure(-1).x : text->Measure(size.x).y; });
    }
    if (const auto* image = dynamic_cast<const Image*>(&component)) {
        return ContentAnswer(property, [&] {
            const auto& sprite = image->GetSprite();
            const int pixels = sprite ? (axis == 0 ? sprite->width : sprite->height) : 0;
            return static_cast<float>(pixels);
        });
    }
    return -1;
}

float Read(const Node& node, Property property, int axis, Vector2 size) {
    float best = 0;
    bool found = false;
    for (const auto& component : node.Components()) {
        if (!component->IsEnabled()) {
            continue;
        }
        if (const auto* element = dynamic_cast<const LayoutElement*>(component.get())) {
            const float value = property == Property::Min         ? element->Min(axis)
                                : property == Property::Preferred ? element->Preferred(axis)
                                                                  : element->Flexible(axis);
            if (value >= 0) {
                return value;  // a LayoutElement outranks the node's own sizes
            }
            continue;
        }
        const float value = Answer(*component, property, axis, size);
        if (value >= 0) {
            best = found ? std::max(best, value) : value;
            found = true;
        }
    }
    return best;
}

}  // namespace

float LayoutUtility::GetMinSize(const Node& node, int axis, Vector2 size) {
    return Read(node, Property::Min, axis, size);
}

float LayoutUtility::GetPreferredSize(const Node& node, int axis, Vector2 size) {
    return std::max(GetMinSize(node, axis, size), Read(node, Property::Preferred, axis, size));
}

float LayoutUtility::GetFlexibleSize(const Node& node, int axis, Vector2 size) {
    return Read(node, Property::Flexible, axis, size);
}

bool LayoutUtility::IgnoresLayout(const Node& node) {
    const auto* element = node.GetComponent<LayoutElement>();
    return element && element->IsEnabled() && element->ignoreLayout;
}

void LayoutUtility::SetSizeWithCurrentAnchors(RectTransform& rect, int axis, float size,
                                              Vector2 parentSize) {
    const float span = At(rect.anchorMax, axis) - At(rect.anchorMin, axis);
    At(rect.sizeDelta, axis) = size - At(parentSize, axis) * span;
}

void LayoutUtility::SetInsetAndSizeFromParentEdge(RectTransform& rect, int axis, float inset,
                                                  float size) {
    At(rect.sizeDelta, axis) = size;
    SetInsetFromParentEdge(rect, axis, inset);
}

void LayoutUtility::SetInsetFromParentEdge(RectTransform& rect, int axis, float inset) {
    const float size = At(rect.sizeDelta, axis);
    const float edge = axis == 0 ? 0.0f : 1.0f;  // the left edge, the top edge
    At(rect.anchorMin, axis) = edge;
    At(rect.anchorMax, axis) = edge;
    if (axis == 0) {
        rect.anchoredPosition.x = inset + size * rect.pivot.x;
    } else {
        rect.anchoredPosition.y = -(inset + size * (1 - rect.pivot.y));
    }
}

}  // namespace halden::engine

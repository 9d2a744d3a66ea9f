// The sizes a layout reads from a node, and the ways it sets them.
#include "engine/LayoutUtility.h"

#include <algorithm>

#include "engine/Image.h"
#include "engine/LayoutElement.h"
#include "engine/LayoutGroup.h"
#include "engine/Node.h"
#include "engine/NodeParts.h"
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
    // Reached by none of the three enumerators; -1 stands for "no answer" and loses to any real
    // size in Read.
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

float ElementAnswer(const LayoutElement& element, Property property, int axis) {
    switch (property) {
        case Property::Min:
            return element.Min(axis);
        case Property::Preferred:
            return element.Preferred(axis);
        case Property::Flexible:
            return element.Flexible(axis);
    }
    return -1;
}

// An element value of 0 counts as set and only a negative one falls through. If a group prefers 80
// and the sprite is 120 wide, the answer is 120, but an element asking for 50 makes it 50. With no
// answer at all the result is 0, never -1.
float Read(const Node& node, Property property, int axis, Vector2 size) {
    const NodeParts parts = NodeParts::Of(node);
    if (parts.element) {
        const float value = ElementAnswer(*parts.element, property, axis);
        if (value >= 0) {
            return value;  // a LayoutElement outranks the node's own sizes
        }
    }
    float best = -1;
    if (parts.layoutGroup) {
        best = std::max(best, GroupAnswer(*parts.layoutGroup, property, axis));
    }
    if (const Text* text = parts.text) {
        best = std::max(best, ContentAnswer(property, [&] {
                            // The width is measured without reference to the current size, while
                            // the height depends on `size.x`, so the caller must pass a width that
                            // is already final.
                            return axis == 0 ? text->Measure(-1).x : text->Measure(size.x).y;
                        }));
    }
    if (const Image* image = parts.image) {
        best = std::max(best, ContentAnswer(property, [&] {
                            const auto& sprite = image->GetSprite();
                            const int pixels =
                                sprite ? (axis == 0 ? sprite->width : sprite->height) : 0;
                            return static_cast<float>(pixels);
                        }));
    }
    return std::max(best, 0.0f);
}

}  // namespace

float LayoutUtility::GetMinSize(const Node& node, int axis, Vector2 size) {
    return Read(node, Property::Min, axis, size);
}

// The minimum is read through the same rules and acts as a floor: a minimum of 60 with a preferred
// size of 40 gives 60, even when both come from a LayoutElement.
float LayoutUtility::GetPreferredSize(const Node& node, int axis, Vector2 size) {
    return std::max(GetMinSize(node, axis, size), Read(node, Property::Preferred, axis, size));
}

float LayoutUtility::GetFlexibleSize(const Node& node, int axis, Vector2 size) {
    return Read(node, Property::Flexible, axis, size);
}

bool LayoutUtility::IgnoresLayout(const Node& node) {
    const LayoutElement* element = NodeParts::Of(node).element;
    return element && element->ignoreLayout;
}

// The anchors already span part of the parent, and sizeDelta holds only the difference. With
// anchors at 0.25 and 0.75 in a parent 200 wide, a size of 150 stores 150 - 100 = 50. When the
// anchors coincide, the delta is the size itself.
void LayoutUtility::SetSizeWithCurrentAnchors(RectTransform& rect, int axis, float size,
                                              Vector2 parentSize) {
    const float span = At(rect.anchorMax, axis) - At(rect.anchorMin, axis);
    At(rect.sizeDelta, axis) = size - At(parentSize, axis) * span;
}

// The size has to be stored first, because SetInsetFromParentEdge reads it back from sizeDelta to
// find the pivot.
void LayoutUtility::SetInsetAndSizeFromParentEdge(RectTransform& rect, int axis, float inset,
                                                  float size) {
    At(rect.sizeDelta, axis) = size;
    SetInsetFromParentEdge(rect, axis, inset);
}

// Takes sizeDelta as the full length, which becomes true once both anchors sit on one edge. The
// position is that of the pivot: an inset of 10, a size of 100 and a pivot of 0.25 give x = 35,
// and along y, where up is positive, -(10 + 75) = -85.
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

// The placement of a node's rectangle inside its parent's: anchors (0..1 of
// the parent), pivot (0..1 of itself), anchored position and size delta in
// reference units, scale and rotation about the screen axis.
#pragma once

#include "engine/Vector2.h"

namespace halden::engine {

class Node;

class RectTransform {
  public:
    explicit RectTransform(Node& node) : node_(node) {}

    Node& GetNode() const { return node_; }

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    Vector2 scale{1, 1};
    float rotation = 0;  // degrees, counter-clockwise

  private:
    Node& node_;
};

}  // namespace halden::engine

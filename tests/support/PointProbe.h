// What a screen shows and does at one point: the node a touch there reaches,
// and the picture painted on top there.
#pragma once

#include <vector>

#include "engine/DrawItem.h"
#include "engine/DrawList.h"
#include "engine/Image.h"
#include "engine/InputRouter.h"
#include "engine/Node.h"
#include "engine/Vector2.h"

namespace halden::test {

class PointProbe {
  public:
    // The node a touch at `point` reaches is `node` or one of its children.
    static bool Reaches(engine::Node& root, engine::Vector2 point, const engine::Node& node) {
        return Within(engine::InputRouter::Raycast(engine::DrawList::Build(root), point), node);
    }

    // The image drawn last at `point` with some colour left after its
    // groups is `node`'s or one of its children's.
    static bool PaintedOnTop(engine::Node& root, engine::Vector2 point, const engine::Node& node) {
        const std::vector<engine::DrawItem> items = engine::DrawList::Build(root);
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            const engine::Image* image = it->parts.image;
            if (image && image->GetColor().a * it->group.alpha > 0 && it->IsVisibleAt(point)) {
                return Within(it->node, node);
            }
        }
        return false;
    }

  private:
    static bool Within(const engine::Node* hit, const engine::Node& node) {
        for (; hit; hit = hit->Parent()) {
            if (hit == &node) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace halden::test

// The test-build error pop-ups: the object that shows them, and the pop-up,
// a card on top of every screen that a tap anywhere on it dismisses.
#pragma once

#include "engine/Template.h"
#include "shell/ErrorPopUp.h"

namespace halden::engine {
class Node;
}

namespace halden {

struct SceneContext;
class VellDebug;

class VellDebugTemplate {
  public:
    static constexpr int kSortingOrder = 1000;  // above every screen

    static engine::Template<ErrorPopUp> MakePopUp(const SceneContext& context);
    // A child of `parent` placing its pop-ups under `menuManager`.
    static VellDebug& Add(engine::Node& parent, engine::Node& menuManager,
                          const SceneContext& context);
};

}  // namespace halden

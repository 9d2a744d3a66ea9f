// The UI as one JSON object, for scripts and their readers:
//   {"t": seconds, "stack": [{"class": "SplashMenu", "active": false}, …],
//    "nodes": [{"path", "components", "text" (plain, absent when none),
//               "alpha" (effective), "interactable", "rect": [x, y, w, h],
//               "color": "#RRGGBBAA" (of its image or text), "sprite"}, …]}
// with every active node in drawing order; rectangles in reference units.
#pragma once

#include <string>

#include "data/json/JsonWriter.h"
#include "engine/Color.h"
#include "engine/DrawItem.h"

namespace halden::engine {
class Scene;
}

namespace halden {

class UiDump {
  public:
    static std::string Write(engine::Scene& scene);
    static std::string HexColor(const engine::Color& color);

  private:
    static void WriteStack(engine::Scene& scene, json::JsonWriter& writer);
    static void WriteNode(const engine::DrawItem& item, json::JsonWriter& writer);
    static bool IsInteractable(const engine::Node& node, bool groupsAllow);
};

}  // namespace halden

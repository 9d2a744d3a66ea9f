// The occurrence card of the occurrences list, and the detail card shown
// over the map.
#pragma once

#include "engine/Template.h"
#include "map/EventPrefab.h"

namespace halden {

struct SceneContext;

class EventPrefabTemplate {
  public:
    // A row of the list: its height follows its texts.
    static engine::Template<EventPrefab> Make(const SceneContext& context);
    // The detail card, built into `parent` (which places it).
    static EventPrefab& BuildDetail(engine::Node& parent, const SceneContext& context);
};

}  // namespace halden

// The node tree of the occurrences screen: the map under a tool bar (search
// field, list, filter, map-type and share buttons), and over the map the
// list of cards, the detail card and the filter panel.
#pragma once

#include "engine/Template.h"
#include "map/OccasionMenu.h"

namespace halden {

struct SceneContext;

class OccasionMenuTemplate {
  public:
    static constexpr float kToolbarHeight = 150;
    static constexpr float kDetailHeight = 640;
    static constexpr float kPanelFade = 0.25f;

    static engine::Template<OccasionMenu> Make(const SceneContext& context);
};

}  // namespace halden

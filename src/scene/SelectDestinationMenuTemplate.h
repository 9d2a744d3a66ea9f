// The destination search: a search bar with its suggestions, a pin over the
// map's centre, a button back to the user's position and the select button,
// laid over the map of the screen that opens it.
#pragma once

#include "engine/Template.h"
#include "map/SelectDestinationMenu.h"

namespace halden {

class DestinationFinder;
struct SceneContext;

class SelectDestinationMenuTemplate {
  public:
    static constexpr int kSuggestionRows = 5;
    static constexpr float kFade = 0.15f;

    static engine::Template<SelectDestinationMenu> Make(const SceneContext& context);
    // The "find a place" button of a screen's map, whose top is `top` below
    // the top of `area`: at the map's top right, opening the search over
    // `screen`.
    static DestinationFinder& AddFindPlaceButton(engine::Node& area, Menu& screen, float top,
                                                 const SceneContext& context);
};

}  // namespace halden

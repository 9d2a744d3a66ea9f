// The "find a place" button of a screen with the map: it opens the
// destination search over that screen, and the chosen place centres the map
// at street zoom with a marker of its own that reports no tap, in a picture
// no occurrence uses. Choosing again moves the marker to the new place.
// While the search it opened is open the button is hidden and takes no
// touch: the search's bar lies over it, and a tap beside the bar, where the
// button's touch area reaches past its face, would open a second search.
#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/Sprite.h"
#include "engine/Vector2.h"
#include "engine/Weak.h"

namespace halden::engine {
class CanvasGroup;
}

namespace halden::platform {
class MapMarker;
}

namespace halden {

class Map;
class Menu;
class MenuLinker;
class SelectDestinationMenu;

class DestinationFinder : public engine::Component {
  public:
    static constexpr int kChosenZoom = 15;

    // Scene data.
    Menu* screen = nullptr;  // the screen the search opens over
    const MenuLinker* selectDestinationMenu = nullptr;
    std::optional<engine::Sprite> markerPicture;  // the map's default picture when unset
    engine::CanvasGroup* buttonGroup = nullptr;   // the button's own, which hides it

    void Press_FindPlace();
    void OnDestinationSelected(engine::Vector2 coordenates);

  protected:
    // The search closes (or goes) by its own ways: the back key, its close
    // button, a choice, the stack replaced.
    void Update() override;

  private:
    void ShowButton(bool shown);

    engine::Weak<SelectDestinationMenu> search_;  // the one this button opened
    engine::Weak<Map> markerMap_;                 // the map that holds marker_
    platform::MapMarker* marker_ = nullptr;
};

}  // namespace halden

// Opening the destination search and showing its choice on the map.
#include "map/DestinationFinder.h"

#include "engine/CanvasGroup.h"
#include "engine/Node.h"
#include "map/Map.h"
#include "map/SelectDestinationMenu.h"
#include "shell/SceneWiring.h"

namespace halden {

// Opens the destination search, hides its own button meanwhile, and marks the chosen place on the
// map. The search reports a choice through the callback given to Show, which leads to
// OnDestinationSelected; Update brings the button back once the search is gone or inactive.
void DestinationFinder::Press_FindPlace() {
    Menu& opener = SceneWiring::Required(screen, *this, "DestinationFinder", "screen");
    const MenuLinker& linker = SceneWiring::Required(selectDestinationMenu, *this,
                                                     "DestinationFinder", "selectDestinationMenu");
    SelectDestinationMenu& search = opener.OpenMenuOfType<SelectDestinationMenu>(linker);
    search.Show(
        [self = engine::Weak<DestinationFinder>(this)](engine::Vector2 p, const std::string&) {
            // The search may outlive this finder; a choice made then does nothing.
            if (self) {
                self->OnDestinationSelected(p);
            }
        });
    search_ = &search;
    ShowButton(false);
}

void DestinationFinder::Update() {
    const SelectDestinationMenu* search = search_.Get();
    ShowButton(!search || !search->GetNode().ActiveInHierarchy());
}

void DestinationFinder::ShowButton(bool shown) {
    engine::CanvasGroup& group =
        SceneWiring::Required(buttonGroup, *this, "DestinationFinder", "buttonGroup");
    // Alpha alone would leave an invisible button still catching taps.
    group.SetAlpha(shown ? 1 : 0);
    group.SetInteractable(shown);
    group.SetBlocksRaycasts(shown);
}

void DestinationFinder::OnDestinationSelected(engine::Vector2 coordenates) {
    Map* map = Map::Instance.Get();
    if (!map) {
        return;
    }
    // marker_ means something only to the map that created it, so it is removed only if that map
    // is still the current one.
    if (Map* previous = markerMap_.Get(); previous == map) {
        map->Remove_Marker(marker_);
    }
    map->SetZoom(kChosenZoom);
    map->GoToTheseCoordinates(coordenates);
    marker_ = map->CreateMarker(coordenates, markerPicture, Map::kSilentIndex);
    markerMap_ = map;
}

}  // namespace halden

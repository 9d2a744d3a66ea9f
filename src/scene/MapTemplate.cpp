// The node tree of the map.
#include "scene/MapTemplate.h"

#include "platform/TileMap.h"
#include "scene/SceneContext.h"
#include "scene/UiFactory.h"
#include "shell/AppImageAndColors.h"

namespace halden {

// Wraps a builder that puts one tile map component on the root and gives it to `Map` as map,
// location source, marker layer and web service alike. Marker taps come back through a callback.
// The builder holds the context by reference, so it must outlive the template.
engine::Template<Map> MapTemplate::Make(const SceneContext& context) {
    return engine::Template<Map>("Map", [&context](engine::Node& root) -> Map& {
        UiFactory::Fill(root);
        auto& tiles = root.AddComponent<platform::TileMap>();
        tiles.defaultTexture = context.theme.Get_EventTexture("none");
        Map& map = root.AddComponent<Map>();
        map.defaultPicture = tiles.defaultTexture;
        map.map = &tiles;
        map.myLocation = &tiles;
        map.markers = &tiles;
        map.dragAndZoomInertia = &tiles.Inertia();
        map.webServices = &tiles;
        tiles.onMarkerTapped = [&map](int index) { map.GeoPoint_clicked(index); };
        return map;
    });
}

}  // namespace halden

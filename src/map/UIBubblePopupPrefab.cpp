// A bubble that follows one marker of the map.
#include "map/UIBubblePopupPrefab.h"

#include "engine/Canvas.h"
#include "engine/Node.h"
#include "engine/RectResolver.h"
#include "engine/Scene.h"
#include "map/Map.h"
#include "platform/MapMarker.h"
#include "platform/MapView.h"

namespace halden {

namespace {

// Depth-first search that tests a node before its children, so the first match in tree order wins
// when names repeat; null when there is none.
engine::Node* FindNamed(engine::Node& node, std::string_view name) {
    if (node.Name() == name) {
        return &node;
    }
    for (const auto& child : node.Children()) {
        if (engine::Node* found = FindNamed(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

void UIBubblePopupPrefab::Awake() {
    if (engine::Node* named = FindNamed(GetScene().Root(), "Canvas")) {
        // Replaces a canvas set in the scene; without a node of that name the field keeps its
        // value.
        canvas = named->GetComponent<engine::Canvas>();
    }
}

void UIBubblePopupPrefab::OnDestroy() {
    // The map's listeners hold a plain `this` and must not outlive the bubble.
    Unsubscribe();
}

// The live map is looked up each time, so a bubble that outlives it lets go
// of nothing it no longer has.
platform::MapView* UIBubblePopupPrefab::View() {
    if (mapView) {
        return mapView;
    }
    Map* live = Map::Instance.Get();
    return live ? live->map : nullptr;
}

void UIBubblePopupPrefab::Subscribe() {
    if (platform::MapView* view = View()) {
        positionListener_ = view->OnChangePosition([this] { UpdateBubblePosition(); });
        zoomListener_ = view->OnChangeZoom([this] { UpdateBubblePosition(); });
    }
}

void UIBubblePopupPrefab::Unsubscribe() {
    if (platform::MapView* view = View()) {
        view->RemoveListener(positionListener_);
        view->RemoveListener(zoomListener_);
    }
    // Cleared so that a repeated call, as when OnDestroy follows DeleteBubble, does not pass the
    // old ids again.
    positionListener_ = zoomListener_ = 0;
}

void UIBubblePopupPrefab::ActiveBubble() {
    // Subscribing twice would overwrite the first pair of ids, and those listeners could no longer
    // be removed.
    if (!IsActive) {
        IsActive = true;
        Subscribe();
        UpdateBubblePosition();
    }
    GetNode().SetActive(true);
}

void UIBubblePopupPrefab::DesactiveBubble() {
    if (IsActive) {
        IsActive = false;
        // Needed for hiding to last: UpdateBubblePosition sets the node's visibility itself, so a
        // listener left behind would show the bubble again at the next map move.
        Unsubscribe();
    }
    GetNode().SetActive(false);
}

void UIBubblePopupPrefab::DeleteBubble() {
    Unsubscribe();
    Destroy(GetNode());
}

void UIBubblePopupPrefab::UpdateBubblePosition() {
    platform::MapView* view = View();
    if (!targetMarker || !view) {
        return;
    }
    GetNode().SetActive(targetMarker->InMapView());
    engine::Vector2 screen = view->ToScreenPoint(targetMarker->GetPosition());
    // Screen y grows downwards, so this lifts the point from the marker's position to the top of
    // its picture.
    screen.y -= targetMarker->Height();
    // Placed from the canvas's top left; the engine counts upwards.
    const engine::ScreenRect area =
        canvas ? engine::RectResolver::ScreenRectOf(canvas->GetNode()) : engine::ScreenRect{};
    engine::RectTransform& rect = GetNode().Rect();
    rect.anchorMin = rect.anchorMax = {0, 1};
    // With the canvas at (0, 0), a marker at (300, 400) and 50 high puts the bubble at (300,
    // -350).
    rect.anchoredPosition = {screen.x - area.x, -(screen.y - area.y)};
}

}  // namespace halden

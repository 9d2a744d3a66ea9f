// A bubble that follows one marker of the map: shown while the marker is in
// the map's view, standing on top of the marker's picture. Its big and small
// forms are filled by the scene.
#pragma once

#include "engine/Component.h"

namespace halden::engine {
class Canvas;
class Image;
class Node;
class Text;
}  // namespace halden::engine

namespace halden::platform {
class MapMarker;
class MapView;
}  // namespace halden::platform

namespace halden {

class UIBubblePopupPrefab : public engine::Component {
  public:
    // Scene data.
    engine::Canvas* canvas = nullptr;
    bool IsActive = false;
    engine::Node* BigPopUp = nullptr;
    engine::Text* BigPopUpNum = nullptr;
    engine::Text* BigPopUpNome = nullptr;
    engine::Image* BigPopUpImage = nullptr;
    engine::Image* BigPopUpCabecalho = nullptr;
    engine::Node* SmallPopUp = nullptr;
    engine::Image* BolaMeio = nullptr;
    platform::MapMarker* targetMarker = nullptr;
    // The map whose events move the bubble (it must outlive the bubble); the
    // live map's view when unset.
    platform::MapView* mapView = nullptr;

    void ActiveBubble();
    void DesactiveBubble();
    void DeleteBubble();
    void UpdateBubblePosition();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    platform::MapView* View();
    void Subscribe();
    void Unsubscribe();

    int positionListener_ = 0;
    int zoomListener_ = 0;
};

}  // namespace halden

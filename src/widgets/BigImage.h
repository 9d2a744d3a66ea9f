// The full-screen picture viewer: shows one picture over the screen, opened
// at the zoom view's starting zoom, with a marker while the picture is still
// being loaded. Its clips fade it in ("ShowBigImage") and out
// ("HideBigImage"); it counts as shown only once fully opaque.
#pragma once

#include "engine/Component.h"
#include "engine/Sprite.h"

namespace halden::engine {
class Animation;
class CanvasGroup;
class Image;
class Node;
}  // namespace halden::engine

namespace halden {

class ZoomPitch;

class BigImage : public engine::Component {
  public:
    // Scene data.
    ZoomPitch* zoomPitch = nullptr;
    engine::Animation* bigImageAnimation = nullptr;
    engine::CanvasGroup* bigImageCanvasGroup = nullptr;
    engine::Image* image = nullptr;
    engine::Node* loading = nullptr;

    void Show(const engine::Sprite& sprite, bool isLoading);
    // Also replaces the picture once a loading one has arrived.
    void Draw_BigImageAfterLoading(const engine::Sprite& sprite, bool isLoading);
    void Hide();
    bool IsActive() const;

  private:
    template <class T>
    T& Wired(T* field, const char* name) const;
};

}  // namespace halden

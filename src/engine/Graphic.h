// Base of what the renderer draws on a node (images, texts): a colour and
// whether touches can land on it.
#pragma once

#include "engine/Color.h"
#include "engine/Component.h"

namespace halden::engine {

class Graphic : public Component {
  public:
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    // A raycast target catches touches over its rectangle.
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

  protected:
    Graphic() = default;

  private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace halden::engine

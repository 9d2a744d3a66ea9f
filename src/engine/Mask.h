// Clips what is drawn under its node, and the touches that reach it, to the
// node's rectangle (a rotated rectangle clips to its bounds on the screen).
// The node's own image is drawn only when the mask shows its graphic.
#pragma once

#include "engine/Component.h"

namespace halden::engine {

class Mask : public Component {
  public:
    bool ShowMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool show) { showMaskGraphic_ = show; }

  private:
    bool showMaskGraphic_ = true;
};

}  // namespace halden::engine

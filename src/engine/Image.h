// A rectangle filled with its colour, or a sprite tinted by it.
#pragma once

#include <optional>

#include "engine/Graphic.h"
#include "engine/Sprite.h"

namespace halden::engine {

class Image : public Graphic {
  public:
    const std::optional<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::optional<Sprite> sprite) { sprite_ = std::move(sprite); }
    // Keeps the sprite's proportions inside the rectangle, centred.
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

  private:
    std::optional<Sprite> sprite_;
    bool preserveAspect_ = false;
};

}  // namespace halden::engine

// What the rows of the app's lists share: the background that alternates
// its colour, the column that makes a row as tall as its texts, and the
// arrow at the right end of a row that leads further.
#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/Node.h"
#include "engine/RectOffset.h"
#include "engine/Sprite.h"

namespace halden::engine {
class Image;
}

namespace halden {

class Palette;

class ListRows {
  public:
    static constexpr float kArrowWidth = 110;
    static constexpr float kIconSize = 70;
    enum class Side { Left, Right };

    // The row's own image; the row's component colours it by its place.
    static engine::Image& Background(engine::Node& root, const Palette& palette);
    // Stacks the row's children, each as tall as it needs.
    static void Column(engine::Node& root, engine::RectOffset padding, float spacing);
    // Out of the row's layout, at its right end, centred.
    static void Arrow(engine::Node& root, const Palette& palette);
    // A picture out of the row's layout, centred on the row's height, `inset`
    // from one end.
    static engine::Image& SideIcon(engine::Node& root, const std::string& name,
                                   const engine::Sprite& sprite, const engine::Color& color,
                                   Side side, float inset);
};

}  // namespace halden

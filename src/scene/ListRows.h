// What the rows of the app's lists share: the background that alternates
// its colour, the column that makes a row as tall as its texts, and the
// arrow at the right end of a row that leads further.
#pragma once

#include "engine/Node.h"
#include "engine/RectOffset.h"

namespace halden::engine {
class Image;
}

namespace halden {

class Palette;

class ListRows {
  public:
    static constexpr float kArrowWidth = 110;

    // The row's own image; the row's component colours it by its place.
    static engine::Image& Background(engine::Node& root, const Palette& palette);
    // Stacks the row's children, each as tall as it needs.
    static void Column(engine::Node& root, engine::RectOffset padding, float spacing);
    // Out of the row's layout, at its right end, centred.
    static void Arrow(engine::Node& root, const Palette& palette);
};

}  // namespace halden

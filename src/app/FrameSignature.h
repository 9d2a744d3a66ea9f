// A cheap fingerprint of what a frame would show: the drawn nodes, their
// rectangles, clips and group alphas, and what their images and texts
// hold. Two frames with the same signature draw the same pixels, so the
// window redraws only when it changes (input, a running clip, a changed
// tree or text) and an idle screen costs almost nothing.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/DrawItem.h"

namespace halden {

class FrameSignature {
  public:
    static std::size_t Of(const std::vector<engine::DrawItem>& items);

  private:
    static void Mix(std::size_t& seed, std::size_t value);
    static void MixFloats(std::size_t& seed, std::initializer_list<float> values);
    static void MixGraphics(std::size_t& seed, const engine::Node& node);
};

}  // namespace halden

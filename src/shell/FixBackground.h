// The full-screen cover that hides a screen while its layout settles and
// while one screen hands over to the next: "Show" fades it in and, at its
// end, runs the hand-over action; "Hide" fades it out.
#pragma once

#include <functional>

#include "engine/Component.h"

namespace halden::engine {
class Animation;
class CanvasGroup;
}  // namespace halden::engine

namespace halden {

class FixBackground : public engine::Component {
  public:
    engine::Animation* animationFix = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    std::function<void()> GoToMenu;

    // With no action the cover is opaque and catches every touch at once,
    // without a clip.
    void Show(std::function<void()> _GoToMenu);
    void ShowSideMenu();
    void Hide();
    // Called by the event at the end of the "Show" clip.
    void End_Animation();
};

}  // namespace halden

// Plays a screen's own "Show" clip whenever the screen becomes active and its
// "Hide" clip when it closes (the screen then waits closeAnimationLength
// before leaving the stack). Place it before the Menu on the screen's node,
// so it is subscribed when the first activation is raised.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"

namespace halden::engine {
class Animation;
}

namespace halden {

class Menu;

class AutoMenuAnimation : public engine::Component {
  public:
    Menu* menu = nullptr;
    engine::Animation* anim = nullptr;

    void Show();
    void Hide();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Event::Id showSubscription_ = 0;
    engine::Event::Id hideSubscription_ = 0;
};

}  // namespace halden

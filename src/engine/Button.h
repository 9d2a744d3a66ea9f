// A control that calls its click listeners when a touch that began on it is
// released over it, provided it and every group above it are interactable.
#pragma once

#include "engine/Component.h"
#include "engine/Listeners.h"

namespace halden::engine {

class Button : public Component {
  public:
    Listeners<> onClick;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    // Interactable itself, and no canvas group above it says otherwise.
    bool IsInteractableInHierarchy() const;

    // A completed click: the listeners run when the button can be used.
    void Click();

  private:
    bool interactable_ = true;
};

}  // namespace halden::engine

// Buttons: clicks that reach their listeners only when the button can be used.
#include "engine/Button.h"

#include "engine/CanvasGroup.h"
#include "engine/Scene.h"

namespace halden::engine {

bool Button::IsInteractableInHierarchy() const {
    return interactable_ && IsActiveAndEnabled() && CanvasGroup::EffectAt(GetNode()).interactable;
}

void Button::Click() {
    if (IsInteractableInHierarchy()) {
        Scene::Guard("click listener", [this] { onClick.Invoke(); });
    }
}

}  // namespace halden::engine

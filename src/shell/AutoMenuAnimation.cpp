// A screen's show and hide clips, bound to its open and close events.
#include "shell/AutoMenuAnimation.h"

#include "engine/Animation.h"
#include "engine/MissingReferenceError.h"
#include "engine/Node.h"
#include "shell/Menu.h"

namespace halden {

void AutoMenuAnimation::Awake() {
    // This replaces any menu set beforehand; when the node has none, nothing is subscribed and the
    // clips play only through direct calls.
    menu = GetComponent<Menu>();
}

void AutoMenuAnimation::OnEnable() {
    if (!anim) {
        throw engine::MissingReferenceError("Animation not assigned to the AutoMenuAnimation of " +
                                            GetNode().Name());
    }
    // Both handlers use anim unchecked, relying on the test above. They capture this, so the ids
    // are kept for OnDisable to remove them.
    if (menu) {
        showSubscription_ = menu->onOpenAnimation.Subscribe([this] { Show(); });
        hideSubscription_ = menu->onCloseAnimation.Subscribe([this] { Hide(); });
    }
}

void AutoMenuAnimation::OnDisable() {
    if (menu) {
        menu->onOpenAnimation.Unsubscribe(showSubscription_);
        menu->onCloseAnimation.Unsubscribe(hideSubscription_);
    }
}

void AutoMenuAnimation::Show() {
    anim->Play("Show");
}

void AutoMenuAnimation::Hide() {
    anim->Play("Hide");
}

}  // namespace halden

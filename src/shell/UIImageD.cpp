// Sprite and colour of an image from the skin.
#include "shell/UIImageD.h"

namespace halden {

void UIImageD::Awake() {
    image = GetComponent<engine::Image>();
    UIDataLink::Awake();
}

void UIImageD::OnSkinUI() {
    if (!image) {
        return;  // nothing on this node to skin
    }
    image->SetSprite(GetSprite(sprite));
    image->SetColor(GetColor(color));
}

}  // namespace halden

// Colouring of an image or, failing that, a plain text from the skin.
#include "shell/UIColor.h"

namespace halden {

void UIColor::Awake() {
    image = GetComponent<engine::Image>();
    text = GetComponent<engine::Text>();
    UIDataLink::Awake();
}

void UIColor::OnSkinUI() {
    if (image) {
        image->SetColor(GetColor(color));
    } else if (text) {
        text->SetColor(GetColor(color));
    }
}

}  // namespace halden

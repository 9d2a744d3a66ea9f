// Wrapping, font, size and colour of a rich text from the skin.
#include "shell/UITextMesh.h"

#include "shell/UIText.h"

namespace halden {

void UITextMesh::Awake() {
    text = GetComponent<engine::RichText>();
    UIDataLink::Awake();
}

void UITextMesh::OnSkinUI() {
    if (!text) {
        return;  // nothing on this node to skin
    }
    text->SetWrap(engine::TextWrap::Wrap);
    UIText::Apply(*text, GetFontAsset(fontAsset), GetFontSize(fontSize), GetColor(color));
}

}  // namespace halden

// Font, size and colour of a plain text from the skin.
#include "shell/UIText.h"

namespace halden {

void UIText::Awake() {
    text = GetComponent<engine::Text>();
    UIDataLink::Awake();
}

void UIText::OnSkinUI() {
    if (!text) {
        return;  // nothing on this node to skin
    }
    Apply(*text, GetFont(font), GetFontSize(fontSize), GetColor(color));
}

void UIText::Apply(engine::Text& target, const std::optional<SkinFont>& font, int size,
                   const engine::Color& color) {
    if (font) {
        target.SetFontFamily(font->family);
        target.SetStyle(font->style);
    }
    target.SetFontSize(size);
    target.SetColor(color);
}

}  // namespace halden
